#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/FaceLibrary.h"
#include "platform/ui/FontFaces.h"

namespace ui {

// One character drawn by a face at one size, in pixels, placed relative to the pen on the baseline:
// the bitmap's top-left corner is `left` pixels right of the pen and `top` pixels above the baseline.
// An outline glyph is a coverage mask (one byte a pixel, 0 to 255, drawn in the text's colour); an emoji is
// a colour picture (RGBA with straight alpha, drawn as it is).
struct RasterGlyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool colour = false;
    std::vector<std::uint8_t> pixels;
};

// Rasterises characters with FreeType from the faces of `FaceRequests` (found through fontconfig when first
// needed) and keeps each glyph by face, pixel size and character, so a screen drawn again costs only the
// blending. Outlines are hinted vertically only, so a glyph keeps the shape and width the text model measures
// it with (GlyphAdvances). One per renderer that draws many pictures; not thread-safe (views render on the
// main thread).
class GlyphCache {
  public:
    explicit GlyphCache(FaceRequests faces = {});
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The glyph of `character` in `typeface` at `pixelSize`, the em: an emoji picture is scaled from the
    // face's largest size to it. The face is the one FaceLibrary::glyph chooses. Nothing when a face is not
    // installed: takeError() then says which, and which package brings it. A `slanted` outline leans right
    // by kItalicSlant, as a phone draws the italic of a face that has none (emoji pictures stay upright).
    const RasterGlyph* glyph(Typeface typeface, double pixelSize, char32_t character, bool slanted = false);

    // The shear of a slanted glyph: how far right it leans per unit of height above the baseline (about 12
    // degrees, the slant a phone gives a face without an italic).
    static constexpr double kItalicSlant = 0.2126;

    // Why a glyph asked for since the last call could not be drawn (a face is missing), and forgets it.
    std::optional<std::string> takeError() { return std::exchange(error_, std::nullopt); }

  private:
    struct Key {
        Typeface typeface;
        std::int64_t size;  // 1/64 pixel
        char32_t character;
        bool slanted;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    static RasterGlyph outline(FaceGlyph glyph, std::int64_t size, bool slanted);
    static RasterGlyph picture(FaceGlyph glyph, std::int64_t size);

    FaceLibrary faces_;
    std::optional<std::string> error_;
    std::unordered_map<Key, RasterGlyph, KeyHash> glyphs_;
};

}  // namespace ui
