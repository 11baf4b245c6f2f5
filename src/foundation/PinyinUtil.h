#pragma once

#include <string>
#include <string_view>

namespace lumesca::PinyinUtil {

// The text with Han characters written in Mandarin pinyin without tone marks, syllables separated by
// spaces ("张三" -> "zhang san"); other characters pass through. The empty text for an empty text.
std::string transChineseStringToPingyin(std::string_view text);

}  // namespace lumesca::PinyinUtil
