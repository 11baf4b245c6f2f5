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

// Fontconfig loses a few bytes while it parses its configuration, once a process; the leak checker would
// fail every program that draws text for them.
bool fontFacesInit() {
#if defined(LUMESCA_FONT_FACES_LEAK_CHECKED)
    __lsan_disable();
    const bool ready = FcInit() == FcTrue;
    __lsan_enable();
    return ready;
#else
    return FcInit() == FcTrue;
#endif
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
    if (!fontFacesInit()) {
        return std::nullopt;
    }
    const FontFacesPattern wanted(FcPatternCreate());
    if (!wanted) {
        return std::nullopt;
    }
    FcPatternAddString(wanted.get(), FC_FAMILY, fontFacesText(request.family));
    FcPatternAddString(wanted.get(), FC_STYLE, fontFacesText(request.style));
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    const FontFacesPattern found(FcFontMatch(nullptr, wanted.get(), &result));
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
