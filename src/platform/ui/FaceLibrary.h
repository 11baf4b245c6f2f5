#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/FontFaces.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace ui {

// The glyph of a face that draws one character; index 0 is the face's "missing" glyph.
struct FaceGlyph {
    FT_FaceRec_* face = nullptr;
    unsigned index = 0;
};

// The FreeType faces of a FaceRequests, each found through fontconfig and opened when first asked for.
// Measuring and drawing both choose a character's glyph here, so they always agree on the face. Not
// thread-safe: whoever shares one guards it.
class FaceLibrary {
  public:
    explicit FaceLibrary(FaceRequests requests = {});
    ~FaceLibrary();
    FaceLibrary(const FaceLibrary&) = delete;
    FaceLibrary& operator=(const FaceLibrary&) = delete;

    // The face standing for `typeface`; nothing when it is not installed (problem() then says why).
    FT_FaceRec_* face(Typeface typeface);
    // Why `typeface` has no face: which font, and which Debian package brings it. Empty while it has one or
    // has not been asked for.
    const std::string& problem(Typeface typeface) const;

    // The glyph that draws `character` in `typeface`: the face's own when it has one, else the other kind
    // of face's (text or emoji) when that one has it, else the face's "missing" glyph. No face when
    // `typeface` is not installed.
    FaceGlyph glyph(Typeface typeface, char32_t character);

  private:
    struct LibraryDeleter {
        void operator()(FT_LibraryRec_* library) const;
    };
    struct FaceDeleter {
        void operator()(FT_FaceRec_* face) const;
    };

    FaceRequests requests_;
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library_;
    // After the library: the faces belong to it and are closed first.
    std::array<std::unique_ptr<FT_FaceRec_, FaceDeleter>, 3> faces_;
    std::array<bool, 3> looked_{};
    std::array<std::string, 3> problems_;
};

// The largest of the fixed sizes a bitmap face (the emoji pictures) holds, selected for loading; its em in
// pixels, or 0 when the face has none or it cannot be selected. Pictures are scaled from this size.
double selectLargestStrike(FT_FaceRec_* face);

}  // namespace ui
