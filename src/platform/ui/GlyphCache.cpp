/*
 * Turns a character into pixels with FreeType and remembers the result. glyph() looks the key up
 * first; on a miss it gets a face and an index from faces_, sends a colour face through picture()
 * and any other through outline(), and stores what comes back. Both helpers set the size of the
 * face they are given and read its one glyph slot, so the order is size, load, render, then copy
 * the pixels out before another load replaces them. A glyph that fails to load or render is stored
 * as well, with no pixels, and is not tried again.
 */
#include "platform/ui/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "platform/img/Bitmap.h"
#include "platform/img/Scaling.h"

namespace ui {
namespace {

// The bitmap of the glyph slot as rows of `bytesPerPixel`, top row first whatever the pitch's sign.
template <class PixelCopy>
void glyphCacheCopyRows(const FT_Bitmap& bitmap, int bytesPerPixel, PixelCopy copy) {
    const int pitch = bitmap.pitch;
    // With a negative pitch the buffer begins at the bottom row, so the top row is the last one in
    // memory. With a pitch of -4 and 3 rows, `first` is buffer + 8 and the rows are read at
    // offsets 8, 4 and 0.
    const unsigned char* first =
        pitch >= 0 ? bitmap.buffer : bitmap.buffer - pitch * (static_cast<int>(bitmap.rows) - 1);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // Steps by the pitch and not by the width, because rows may end in padding bytes.
        const unsigned char* source = first + static_cast<std::ptrdiff_t>(row) * pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            copy(row, column, source + static_cast<std::ptrdiff_t>(column) * bytesPerPixel);
        }
    }
}

}  // namespace

std::size_t GlyphCache::KeyHash::operator()(const Key& key) const {
    const std::size_t size = std::hash<std::int64_t>{}(key.size);
    const std::size_t character = std::hash<char32_t>{}(key.character);
    // The slant takes the lowest bit and the typeface is added just above it. Values that overlap
    // only cost a collision, because the map still compares whole keys.
    return ((size * 31 + character) * 4 + static_cast<std::size_t>(key.typeface)) * 2 + (key.slanted ? 1 : 0);
}

GlyphCache::GlyphCache(FaceRequests faces) : faces_(std::move(faces)) {}

GlyphCache::~GlyphCache() = default;

const RasterGlyph* GlyphCache::glyph(Typeface typeface, double pixelSize, char32_t character, bool slanted) {
    // The size is rounded to 1/64 pixel, the unit FreeType takes: 12.5 pixels become 800. Sizes
    // that round to the same number share one glyph.
    const Key key{typeface, std::llround(pixelSize * 64), character, slanted};
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        return &found->second;
    }
    const FaceGlyph chosen = faces_.glyph(typeface, character);
    if (chosen.face == nullptr) {
        // Nothing is stored for a missing face, so each further call asks the library again and
        // sets the error again.
        error_ = faces_.problem(typeface);
        return nullptr;
    }
    // Tested after the face, so a missing face is reported even for a size of zero.
    if (key.size <= 0) {
        return nullptr;
    }
    RasterGlyph raster =
        FT_HAS_COLOR(chosen.face) ? picture(chosen, key.size) : outline(chosen, key.size, slanted);
    // The map keeps its elements in place when it grows and nothing is erased from it, so the
    // pointer holds for as long as the cache lives.
    return &glyphs_.emplace(key, std::move(raster)).first->second;
}

RasterGlyph GlyphCache::outline(FaceGlyph chosen, std::int64_t size, bool slanted) {
    RasterGlyph glyph;
    FT_Face face = chosen.face;
    // At 72 dots per inch one point is one pixel, so the size in 1/64 pixel passes unchanged; the
    // width of 0 means the same as the height.
    if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0 ||
        FT_Load_Glyph(face, chosen.index, FT_LOAD_TARGET_LIGHT) != 0) {
        return glyph;
    }
    if (slanted && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The shear keeps the baseline where it is, so the slanted glyph keeps its advance and its place.
        const FT_Matrix shear{0x10000, static_cast<FT_Fixed>(std::lround(kItalicSlant * 0x10000)), 0,
                              0x10000};
        // Must come before rendering, which turns the outline into a bitmap. The matrix is in
        // 16.16 fixed point and adds 0.2126 of y to x: a point 10 pixels above the baseline moves
        // about 2.1 pixels right, one on the baseline stays.
        FT_Outline_Transform(&face->glyph->outline, &shear);
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.height = static_cast<int>(slot->bitmap.rows);
    // The copy below reads one byte a pixel, so a bitmap in another format gives an empty glyph.
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        glyph.width = glyph.height = 0;
        return glyph;
    }
    glyph.pixels.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    glyphCacheCopyRows(slot->bitmap, 1, [&glyph](unsigned row, unsigned column, const unsigned char* value) {
        glyph.pixels[row * static_cast<unsigned>(glyph.width) + column] = *value;
    });
    return glyph;
}

RasterGlyph GlyphCache::picture(FaceGlyph chosen, std::int64_t size) {
    RasterGlyph glyph;
    FT_Face face = chosen.face;
    // Colour faces hold pictures at fixed sizes: take the largest and scale it down to the em.
    const double strikeEm = selectLargestStrike(face);
    // The ratio of the wanted em to the strike's: a size of 1280 is 20 pixels, which over a strike
    // of 80 gives 0.25. Without a strike the face itself is set to the size below and nothing is
    // left to scale.
    const double factor = strikeEm > 0 ? static_cast<double>(size) / 64.0 / strikeEm : 1.0;
    if (strikeEm <= 0 && FT_Set_Char_Size(face, 0, size, 72, 72) != 0) {
        return glyph;
    }
    if (FT_Load_Glyph(face, chosen.index, FT_LOAD_COLOR) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& source = slot->bitmap;
    // The copy reads four bytes a pixel, and the scaling below needs a picture that is not empty.
    if (source.pixel_mode != FT_PIXEL_MODE_BGRA || source.width == 0 || source.rows == 0) {
        return glyph;
    }
    img::Bitmap strike(static_cast<int>(source.width), static_cast<int>(source.rows));
    glyphCacheCopyRows(source, 4, [&strike](unsigned row, unsigned column, const unsigned char* bgra) {
        // FreeType gives premultiplied blue, green, red, alpha; bitmaps hold straight alpha.
        const unsigned alpha = bgra[3];
        // Divides the alpha back out, rounding to nearest: a value of 64 under alpha 128 gives
        // (16320 + 64) / 128 = 128. Alpha 0 would divide by zero, and a value above its alpha
        // would pass 255.
        const auto straight = [alpha](unsigned char value) {
            return static_cast<std::uint8_t>(alpha == 0 ? 0
                                                        : std::min(255U, (value * 255U + alpha / 2) / alpha));
        };
        strike.set(
            static_cast<int>(column), static_cast<int>(row),
            {straight(bgra[2]), straight(bgra[1]), straight(bgra[0]), static_cast<std::uint8_t>(alpha)});
    });
    // At least one pixel each way, so a very small size does not round the picture away. The
    // offsets take the same factor, which keeps the picture in place relative to the pen.
    glyph.width = std::max(1, static_cast<int>(std::lround(source.width * factor)));
    glyph.height = std::max(1, static_cast<int>(std::lround(source.rows * factor)));
    glyph.left = static_cast<int>(std::lround(slot->bitmap_left * factor));
    glyph.top = static_cast<int>(std::lround(slot->bitmap_top * factor));
    glyph.colour = true;
    const img::Bitmap fitted = img::scaled(strike, glyph.width, glyph.height);
    glyph.pixels.assign(fitted.pixels().begin(), fitted.pixels().end());
    return glyph;
}

}  // namespace ui
