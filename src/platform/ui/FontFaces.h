#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ui {

// The faces rendered text is drawn with. Every face holds Latin, digits and punctuation as well as the
// Chinese characters; emoji come from a face of their own.
enum class Typeface { Regular, Bold, Emoji };

// A face to look for: its family and style as fontconfig names them, and the Debian package that brings it
// (named in the error when the face is not installed).
struct FaceRequest {
    std::string family;
    std::string style;
    std::string package;
};

// Which face stands for each typeface.
struct FaceRequests {
    FaceRequest regular{"Noto Sans CJK SC", "Regular", "fonts-noto-cjk"};
    FaceRequest bold{"Noto Sans CJK SC", "Bold", "fonts-noto-cjk"};
    FaceRequest emoji{"Noto Color Emoji", "Regular", "fonts-noto-color-emoji"};

    const FaceRequest& operator[](Typeface typeface) const;
};

// Where an installed face is: its file and its index in a collection.
struct FaceLocation {
    std::filesystem::path file;
    int index = 0;
};

// Asks fontconfig for the face of exactly this family and style; nothing when only a substitute would be
// given (fontconfig always offers some other face, which would draw the wrong text silently).
std::optional<FaceLocation> locateFace(const FaceRequest& request);

}  // namespace ui
