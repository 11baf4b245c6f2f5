#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// An RGBA colour with components in 0..1. Two colours are equal when they show the same 8-bit pixel.
class Color {
  public:
    constexpr Color() = default;
    constexpr Color(double red, double green, double blue, double alpha = 1.0)
        : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

    // Components out of 255, as designers give them.
    static Color rgb(double red, double green, double blue, double alpha = 1.0);
    // Packed as 0xRRGGBBAA, as the app's artwork gives its colours.
    static constexpr Color packed(std::uint32_t rgba) {
        return {((rgba >> 24) & 0xFF) / 255.0, ((rgba >> 16) & 0xFF) / 255.0, ((rgba >> 8) & 0xFF) / 255.0,
                (rgba & 0xFF) / 255.0};
    }
    // "F8F8F8", "#656363", "0xFF0000" or with alpha last ("#00000080"); nullopt for anything else.
    static std::optional<Color> fromHex(std::string_view text);
    // fromHex, falling back to clear for malformed text (the app's colour helper does the same).
    static Color hex(std::string_view text);
    static Color white(double whiteLevel, double alpha = 1.0) {
        return {whiteLevel, whiteLevel, whiteLevel, alpha};
    }

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static constexpr Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static constexpr Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }

    double redComponent() const { return red_; }
    double greenComponent() const { return green_; }
    double blueComponent() const { return blue_; }
    double alphaComponent() const { return alpha_; }
    Color withAlpha(double alpha) const { return {red_, green_, blue_, alpha}; }

    std::uint8_t red8() const { return to8(red_); }
    std::uint8_t green8() const { return to8(green_); }
    std::uint8_t blue8() const { return to8(blue_); }
    std::uint8_t alpha8() const { return to8(alpha_); }

    // "#35C3A9", with the alpha appended ("#00000080") when not opaque.
    std::string hexText() const;

    bool operator==(const Color& other) const;

  private:
    static std::uint8_t to8(double component);

    double red_ = 0;
    double green_ = 0;
    double blue_ = 0;
    double alpha_ = 0;
};

}  // namespace ui
