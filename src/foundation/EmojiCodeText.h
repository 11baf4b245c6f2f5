#pragma once

#include <string>
#include <string_view>

namespace lumesca::EmojiCodeText {

// A text's emoji codes ("(#name)", "[#name]") that EmojiShifterUtil knows, each replaced where it stands,
// in one pass: what replaces a code is never read again as a code. Unknown codes stay as written.

// The text with every known code replaced by its picture's name, as the rich-text labels draw it.
std::string withImageNames(std::string_view text);
// The text with every known code replaced by `standIn`.
std::string withKnownCodesAs(std::string_view text, std::string_view standIn);

}  // namespace lumesca::EmojiCodeText
