#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/FontFaces.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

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
    double advance = 0;  // the face's own advance, in pixels
    bool colour = false;
    std::vector<std::uint8_t> pixels;
};

// Rasterises characters with FreeType from the faces of `FaceRequests` (found through fontconfig when first
// needed) and keeps each glyph by face, pixel size and character, so a screen drawn again costs only the
// blending. One per renderer that draws many pictures; not thread-safe (views render on the main thread).
class GlyphCache {
  public:
    explicit GlyphCache(FaceRequests faces = {});
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The glyph of `character` in `typeface` at `pixelSize`: the em of a text face, the side of the square
    // an emoji picture is scaled to fit. A character the face lacks comes from the other kind of face (text
    // or emoji) when that one has it, else it is the face's own "missing" glyph. Nothing when a face is not
    // installed: takeError() then says which, and which package brings it.
    const RasterGlyph* glyph(Typeface typeface, double pixelSize, char32_t character);

    // Why a glyph asked for since the last call could not be drawn (a face is missing), and forgets it.
    std::optional<std::string> takeError() { return std::exchange(error_, std::nullopt); }

  private:
    struct LibraryDeleter {
        void operator()(FT_LibraryRec_* library) const;
    };
    struct FaceDeleter {
        void operator()(FT_FaceRec_* face) const;
    };
    using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

    struct Key {
        Typeface typeface;
        std::int64_t size;  // 1/64 pixel
        char32_t character;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    FT_FaceRec_* face(Typeface typeface);
    RasterGlyph rasterise(Typeface typeface, std::int64_t size, char32_t character);
    RasterGlyph outline(FT_FaceRec_* face, unsigned glyphIndex, std::int64_t size);
    RasterGlyph picture(FT_FaceRec_* face, unsigned glyphIndex, std::int64_t size);

    FaceRequests requests_;
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library_;
    std::array<FacePtr, 3> faces_;
    std::array<bool, 3> looked_{};
    std::array<std::string, 3> problems_;
    std::optional<std::string> error_;
    std::unordered_map<Key, RasterGlyph, KeyHash> glyphs_;
};

}  // namespace ui
