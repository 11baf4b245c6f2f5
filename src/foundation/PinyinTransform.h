#pragma once

// The transform that writes Chinese in Latin letters: Mandarin pinyin of each Han character (syllables
// separated by spaces), then tone marks and other diacritics removed. Shared by the pinyin of names and by
// the build-time generator of the first-letter table, so both read characters alike.
namespace lumesca {

inline constexpr const char* kPinyinTransformId = "Han-Latin; NFD; [:Nonspacing Mark:] Remove; NFC";

}  // namespace lumesca
