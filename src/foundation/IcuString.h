#pragma once

#include <string>
#include <string_view>

#include <unicode/unistr.h>

// Moving texts between the app's UTF-8 strings and ICU's UTF-16 strings. For foundation's sources only:
// public headers keep ICU out.
namespace lumesca::IcuString {

inline icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace lumesca::IcuString
