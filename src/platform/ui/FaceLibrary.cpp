/*
 * Opens FreeType faces on demand and picks the face and glyph index for a character. A typeface's
 * number is its slot in three parallel arrays: the open face, whether it was looked for, and the
 * message explaining a failure. glyph() goes through face(), so asking for a character may open up
 * to two fonts, and selectLargestStrike() prepares a face of fixed-size pictures.
 */
#include "platform/ui/FaceLibrary.h"

#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace ui {
namespace {

// The value indexes arrays of three without a check, so a new typeface needs them enlarged.
std::size_t faceLibrarySlot(Typeface typeface) {
    return static_cast<std::size_t>(typeface);
}

}  // namespace

void FaceLibrary::LibraryDeleter::operator()(FT_LibraryRec_* library) const {
    FT_Done_FreeType(library);
}

void FaceLibrary::FaceDeleter::operator()(FT_FaceRec_* face) const {
    FT_Done_Face(face);
}

FaceLibrary::FaceLibrary(FaceRequests requests) : requests_(std::move(requests)) {}

FaceLibrary::~FaceLibrary() = default;

FT_FaceRec_* FaceLibrary::face(Typeface typeface) {
    const std::size_t slot = faceLibrarySlot(typeface);
    if (looked_[slot]) {
        return faces_[slot].get();
    }
    // Set before the attempt, so a failure is remembered too: later calls return null at once and
    // the message stays.
    looked_[slot] = true;
    const FaceRequest& request = requests_[typeface];
    const auto missing = [&](std::string_view why) {
        problems_[slot] = fmt::format(
            "cannot draw or measure text: the font \"{} {}\" {}; it comes with the Debian package {} "
            "(scripts/install-deps installs it)",
            request.family, request.style, why, request.package);
        return nullptr;
    };
    // FreeType starts with the first face wanted and is shared by the rest.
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

const std::string& FaceLibrary::problem(Typeface typeface) const {
    return problems_[faceLibrarySlot(typeface)];
}

FaceGlyph FaceLibrary::glyph(Typeface typeface, char32_t character) {
    FT_Face wanted = face(typeface);
    if (wanted == nullptr) {
        return {};
    }
    if (const unsigned index = FT_Get_Char_Index(wanted, character); index != 0) {
        return {wanted, index};
    }
    // Emoji falls back to Regular, and every other typeface falls back to Emoji.
    const Typeface other = typeface == Typeface::Emoji ? Typeface::Regular : Typeface::Emoji;
    if (FT_Face fallback = face(other); fallback != nullptr) {
        if (const unsigned index = FT_Get_Char_Index(fallback, character); index != 0) {
            return {fallback, index};
        }
    }
    return {wanted, 0};
}

double selectLargestStrike(FT_FaceRec_* face) {
    if (face->num_fixed_sizes <= 0) {
        return 0;
    }
    int largest = 0;
    // The strict comparison keeps the earlier of two equal sizes.
    for (int strike = 1; strike < face->num_fixed_sizes; ++strike) {
        if (face->available_sizes[strike].y_ppem > face->available_sizes[largest].y_ppem) {
            largest = strike;
        }
    }
    if (FT_Select_Size(face, largest) != 0) {
        return 0;
    }
    // y_ppem is in 64ths of a pixel, so 6400 gives 100.
    return static_cast<double>(face->available_sizes[largest].y_ppem) / 64.0;
}

}  // namespace ui
