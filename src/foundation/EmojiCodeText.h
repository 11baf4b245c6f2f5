#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumesca::EmojiCodeText {

// A text's emoji codes ("(#name)", "[#name]") that EmojiShifterUtil knows, each replaced where it stands,
// in one pass: what replaces a code is never read again as a code. Unknown codes stay as written.

// Every code in the text, known or not, in order: views into `text`. A name is a run of word characters
// as a regular expression's `\w` takes them, so "(#微笑)" and "[#a_1]" are codes and "(#a b)" is not.
std::vector<std::string_view> codesIn(std::string_view text);

// The text with every known code replaced by its picture's name, as the rich-text labels draw it.
std::string withImageNames(std::string_view text);
// The text with every known code replaced by `standIn`.
std::string withKnownCodesAs(std::string_view text, std::string_view standIn);

}  // namespace lumesca::EmojiCodeText
