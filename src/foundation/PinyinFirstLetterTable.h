#pragma once

#include <string_view>

namespace lumesca {

// The first letter of a Mandarin reading of each character from U+4E00 to U+9FA5, lower case, one byte
// per character. Generated at build time from ICU's pinyin transform (codegen/).
inline constexpr char16_t kPinyinTableFirstCharacter = 0x4E00;
inline constexpr char16_t kPinyinTableLastCharacter = 0x9FA5;

std::string_view pinyinFirstLetterTable();

}  // namespace lumesca
