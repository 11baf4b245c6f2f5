#include "platform/ui/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/img/Bitmap.h"
#include "platform/img/Scaling.h"

namespace ui {
namespace {

std::size_t glyphCacheSlot(Typeface typeface) {
    return static_cast<std::size_t>(typeface);
}

// The bitmap of the glyph slot as rows of `bytesPerPixel`, top row first whatever the pitch's sign.
template <class PixelCopy>
void glyphCacheCopyRows(const FT_Bitmap& bitmap, int bytesPerPixel, PixelCopy copy) {
    const int pitch = bitmap.pitch;
    const unsigned char* first =
        pitch >= 0 ? bitmap.buffer : bitmap.buffer - pitch * (static_cast<int>(bitmap.rows) - 1);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* source = first + static_cast<std::ptrdiff_t>(row) * pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            copy(row, column, source + static_cast<std::ptrdiff_t>(column) * bytesPerPixel);
        }
    }
}

}  // namespace

void GlyphCache::LibraryDeleter::operator()(FT_LibraryRec_* library) const {
    FT_Done_FreeType(library);
}

void GlyphCache::FaceDeleter::operator()(FT_FaceRec_* face) const {
    FT_Done_Face(face);
}

std::size_t GlyphCache::KeyHash::operator()(const Key& key) const {
    const std::size_t size = std::hash<std::int64_t>{}(key.size);
    const std::size_t character = std::hash<char32_t>{}(key.character);
    return (size * 31 + character) * 4 + static_cast<std::size_t>(key.typeface);
}

GlyphCache::GlyphCache(FaceRequests faces) : requests_(std::move(faces)) {}

GlyphCache::~GlyphCache() = default;

FT_FaceRec_* GlyphCache::face(Typeface typeface) {
    const std::size_t slot = glyphCacheSlot(typeface);
    if (looked_[slot]) {
        return faces_[slot].get();
    }
    looked_[slot] = true;
    const FaceRequest& request = requests_[typeface];
    const auto missing = [&](std::string_view why) {
        problems_[slot] = fmt::format(
            "cannot draw text: the font \"{} {}\" {}; it comes with the Debian package {} "
            "(scripts/install-deps installs it)",
            request.family, request.style, why, request.package);
        return nullptr;
    };
    if (!library_) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) {
            return missing("cannot be read, FreeType did not start");
        }
        library_.reset(library);
    }
    const auto location = locateFace(request);
    if (!location) {
        return missing("is not installed");
    }
    FT_Face opened = nullptr;
    if (FT_New_Face(library_.get(), location->file.c_str(), location->index, &opened) != 0) {
        return missing(fmt::format("in {} cannot be read", location->file.string()));
    }
    faces_[slot].reset(opened);
    return opened;
}

const RasterGlyph* GlyphCache::glyph(Typeface typeface, double pixelSize, char32_t character) {
    const Key key{typeface, std::llround(pixelSize * 64), character};
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        return &found->second;
    }
    if (face(typeface) == nullptr) {
        error_ = problems_[glyphCacheSlot(typeface)];
        return nullptr;
    }
    if (key.size <= 0) {
        return nullptr;
    }
    return &glyphs_.emplace(key, rasterise(typeface, key.size, character)).first->second;
}

RasterGlyph GlyphCache::rasterise(Typeface typeface, std::int64_t size, char32_t character) {
    FT_Face chosen = face(typeface);
    unsigned index = FT_Get_Char_Index(chosen, character);
    if (index == 0) {
        const Typeface other = typeface == Typeface::Emoji ? Typeface::Regular : Typeface::Emoji;
        if (FT_Face fallback = face(other); fallback != nullptr) {
            if (const unsigned fallbackIndex = FT_Get_Char_Index(fallback, character); fallbackIndex != 0) {
                chosen = fallback;
                index = fallbackIndex;
            }
        }
    }
    return FT_HAS_COLOR(chosen) ? picture(chosen, index, size) : outline(chosen, index, size);
}

RasterGlyph GlyphCache::outline(FT_FaceRec_* face, unsigned glyphIndex, std::int64_t size) {
    RasterGlyph glyph;
    if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0 ||
        FT_Load_Glyph(face, glyphIndex, FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.height = static_cast<int>(slot->bitmap.rows);
    glyph.advance = static_cast<double>(slot->advance.x) / 64.0;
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

RasterGlyph GlyphCache::picture(FT_FaceRec_* face, unsigned glyphIndex, std::int64_t size) {
    RasterGlyph glyph;
    // Colour faces hold pictures at fixed sizes: take the largest and scale it down to the box.
    if (face->num_fixed_sizes > 0) {
        int largest = 0;
        for (int strike = 1; strike < face->num_fixed_sizes; ++strike) {
            if (face->available_sizes[strike].y_ppem > face->available_sizes[largest].y_ppem) {
                largest = strike;
            }
        }
        if (FT_Select_Size(face, largest) != 0) {
            return glyph;
        }
    } else if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0) {
        return glyph;
    }
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_COLOR) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& source = slot->bitmap;
    if (source.pixel_mode != FT_PIXEL_MODE_BGRA || source.width == 0 || source.rows == 0) {
        return glyph;
    }
    img::Bitmap strike(static_cast<int>(source.width), static_cast<int>(source.rows));
    glyphCacheCopyRows(source, 4, [&strike](unsigned row, unsigned column, const unsigned char* bgra) {
        // FreeType gives premultiplied blue, green, red, alpha; bitmaps hold straight alpha.
        const unsigned alpha = bgra[3];
        const auto straight = [alpha](unsigned char value) {
            return static_cast<std::uint8_t>(alpha == 0 ? 0
                                                        : std::min(255U, (value * 255U + alpha / 2) / alpha));
        };
        strike.set(
            static_cast<int>(column), static_cast<int>(row),
            {straight(bgra[2]), straight(bgra[1]), straight(bgra[0]), static_cast<std::uint8_t>(alpha)});
    });
    const double box = static_cast<double>(size) / 64.0;
    const double factor = box / std::max(source.width, source.rows);
    glyph.width = std::max(1, static_cast<int>(std::lround(source.width * factor)));
    glyph.height = std::max(1, static_cast<int>(std::lround(source.rows * factor)));
    glyph.left = static_cast<int>(std::lround(slot->bitmap_left * factor));
    glyph.top = static_cast<int>(std::lround(slot->bitmap_top * factor));
    glyph.advance = glyph.width;
    glyph.colour = true;
    const img::Bitmap fitted = img::scaled(strike, glyph.width, glyph.height);
    glyph.pixels.assign(fitted.pixels().begin(), fitted.pixels().end());
    return glyph;
}

}  // namespace ui
