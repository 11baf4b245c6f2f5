/*
 * Adds up the advances FreeType reads from a face's file to get the width of a text at a given
 * size. Each failure to start, find, open or select is recorded as a test failure and answered
 * with 0.
 */
#include "FaceAdvances.h"

#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <gtest/gtest.h>

namespace lumesca::test {
namespace {

struct FaceAdvancesLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceAdvancesFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

}  // namespace

double faceWidth(ui::Typeface typeface, std::u32string_view text, double size) {
    FT_Library opened = nullptr;
    if (FT_Init_FreeType(&opened) != 0) {
        ADD_FAILURE() << "FreeType did not start";
        return 0;
    }
    const std::unique_ptr<FT_LibraryRec_, FaceAdvancesLibraryDeleter> library(opened);
    const auto location = ui::locateFace(ui::FaceRequests{}[typeface]);
    if (!location) {
        ADD_FAILURE() << "the face " << ui::FaceRequests{}[typeface].family << " is not installed";
        return 0;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library.get(), location->file.c_str(), location->index, &face) != 0) {
        ADD_FAILURE() << "cannot open " << location->file;
        return 0;
    }
    // Declared after library and so destroyed before it, since a face must be released while its
    // library still exists.
    const std::unique_ptr<FT_FaceRec_, FaceAdvancesFaceDeleter> owned(face);
    // True for a face that has only fixed-size pictures and no outlines to scale.
    const bool picture = face->num_fixed_sizes > 0 && !FT_IS_SCALABLE(face);
    if (picture && FT_Select_Size(face, 0) != 0) {
        ADD_FAILURE() << "cannot select the picture size";
        return 0;
    }
    double width = 0;
    for (const char32_t character : text) {
        const unsigned index = FT_Get_Char_Index(face, character);
        // Does not stop the sum: a missing character fails the test but still adds the advance of
        // glyph 0.
        EXPECT_NE(index, 0U) << "U+" << std::hex << static_cast<unsigned>(character) << " is not in the face";
        if (picture) {
            // Emoji pictures: the advance at the face's one size, over that size.
            FT_Load_Glyph(face, index, FT_LOAD_COLOR | FT_LOAD_BITMAP_METRICS_ONLY);
            width += static_cast<double>(face->glyph->metrics.horiAdvance) / face->available_sizes[0].y_ppem *
                     size;
        } else {
            FT_Fixed units = 0;
            FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &units);
            // Font units become a share of the em: 600 units of 1000 at size 20 add 12.
            width += static_cast<double>(units) / face->units_per_EM * size;
        }
    }
    return width;
}

}  // namespace lumesca::test
