#include "platform/ui/FontFaces.h"

#include <memory>

#include <fontconfig/fontconfig.h>

#if defined(__SANITIZE_ADDRESS__)
#define LUMESCA_FONT_FACES_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMESCA_FONT_FACES_LEAK_CHECKED 1
#endif
#endif
#if defined(LUMESCA_FONT_FACES_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace ui {
namespace {

struct FontFacesConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using FontFacesConfig = std::unique_ptr<FcConfig, FontFacesConfigDeleter>;

// Where Debian's font packages put their faces, and where fontconfig keeps its caches of those folders.
constexpr const char* kFontFacesPlaces = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
)";

// Fontconfig loses a few bytes while it parses a configuration, once a process; the leak checker would fail
// every program that draws text for them.
FontFacesConfig fontFacesBuildConfig() {
#if defined(LUMESCA_FONT_FACES_LEAK_CHECKED)
    __lsan_disable();
#endif
    FontFacesConfig config(FcConfigCreate());
    const bool built =
        config &&
        FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(kFontFacesPlaces),
                                       FcTrue) == FcTrue &&
        FcConfigBuildFonts(config.get()) == FcTrue;
#if defined(LUMESCA_FONT_FACES_LEAK_CHECKED)
    __lsan_enable();
#endif
    return built ? std::move(config) : nullptr;
}

// A face is asked for by its exact family and style, and the match is checked to be that face: the system's
// configuration (the dozens of rule files fontconfig reads first) cannot change the answer, and reading it
// costs more than the rest of a cold start together. The lookups use a configuration of their own that
// knows only the font folders and their caches; the process's default configuration stays as it is for
// anyone else. Nothing when fontconfig cannot start.
FcConfig* fontFacesConfig() {
    static const FontFacesConfig config = fontFacesBuildConfig();
    return config.get();
}

struct FontFacesPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FontFacesPattern = std::unique_ptr<FcPattern, FontFacesPatternDeleter>;

const FcChar8* fontFacesText(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

std::string fontFacesString(const FcPattern& pattern, const char* property) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(&pattern, property, 0, &value) != FcResultMatch || value == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

// Whether any of the pattern's values of `property` (a face has several names) is `value`.
bool fontFacesHas(const FcPattern& pattern, const char* property, const std::string& value) {
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(&pattern, property, n, &name) == FcResultMatch; ++n) {
        if (name != nullptr && FcStrCmpIgnoreCase(name, fontFacesText(value)) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

const FaceRequest& FaceRequests::operator[](Typeface typeface) const {
    switch (typeface) {
        case Typeface::Bold:
            return bold;
        case Typeface::Emoji:
            return emoji;
        case Typeface::Regular:
            break;
    }
    return regular;
}

std::optional<FaceLocation> locateFace(const FaceRequest& request) {
    FcConfig* config = fontFacesConfig();
    if (config == nullptr) {
        return std::nullopt;
    }
    const FontFacesPattern wanted(FcPatternCreate());
    if (!wanted) {
        return std::nullopt;
    }
    FcPatternAddString(wanted.get(), FC_FAMILY, fontFacesText(request.family));
    FcPatternAddString(wanted.get(), FC_STYLE, fontFacesText(request.style));
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    const FontFacesPattern found(FcFontMatch(config, wanted.get(), &result));
    if (!found || result != FcResultMatch) {
        return std::nullopt;
    }
    if (!fontFacesHas(*found, FC_FAMILY, request.family) || !fontFacesHas(*found, FC_STYLE, request.style)) {
        return std::nullopt;
    }
    const std::string file = fontFacesString(*found, FC_FILE);
    if (file.empty()) {
        return std::nullopt;
    }
    int index = 0;
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);
    return FaceLocation{file, index};
}

}  // namespace ui
