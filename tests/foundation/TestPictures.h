#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "platform/img/Bitmap.h"
#include "platform/img/Orientation.h"
#include "platform/ui/Image.h"

// Small pictures whose parts are easy to find again after scaling, cutting and turning.
namespace lumesca::test::pictures {

inline constexpr img::Pixel kRed{255, 0, 0, 255};
inline constexpr img::Pixel kGreen{0, 255, 0, 255};
inline constexpr img::Pixel kBlue{0, 0, 255, 255};
inline constexpr img::Pixel kClear{0, 0, 0, 0};

// Three bands across the picture (or down it): the first quarter red, the middle half green, the last
// quarter blue.
inline img::Bitmap bands(int width, int height, bool acrossWidth = true) {
    img::Bitmap bitmap(width, height);
    const int length = acrossWidth ? width : height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int along = acrossWidth ? x : y;
            bitmap.set(x, y, along < length / 4 ? kRed : along < length * 3 / 4 ? kGreen : kBlue);
        }
    }
    return bitmap;
}

inline img::Bitmap solid(int width, int height, img::Pixel pixel) {
    img::Bitmap bitmap(width, height);
    bitmap.fill(pixel);
    return bitmap;
}

// Random colours with a fixed seed: about as hard to compress as a picture gets.
inline img::Bitmap noise(int width, int height, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> channel(0, 255);
    img::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.set(
                x, y,
                {static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)),
                 static_cast<std::uint8_t>(channel(random)), 255});
        }
    }
    return bitmap;
}

// A smooth photo-like gradient.
inline img::Bitmap gradient(int width, int height) {
    img::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.set(
                x, y,
                {static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                 static_cast<std::uint8_t>((x + y) * 127 / (width + height)), 255});
        }
    }
    return bitmap;
}

inline ui::ImagePtr imageOf(img::Bitmap bitmap, img::Orientation orientation = img::Orientation::Up,
                            double scale = 1.0) {
    return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(bitmap)), scale, orientation);
}

inline img::Pixel pixelAt(const ui::ImagePtr& image, int x, int y) {
    return image && image->hasBitmap() ? image->bitmap()->at(x, y) : img::Pixel{};
}

}  // namespace lumesca::test::pictures
