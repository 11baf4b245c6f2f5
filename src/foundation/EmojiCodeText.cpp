#include "foundation/EmojiCodeText.h"

#include <optional>

#include "foundation/EmojiShifterUtil.h"
#include "foundation/TextPattern.h"

namespace lumesca::EmojiCodeText {
namespace {

const std::optional<TextPattern>& emojiCodeTextPattern() {
    static const std::optional<TextPattern> pattern = TextPattern::compile(R"(\(#\w*\)|\[#\w*\])");
    return pattern;
}

// `replacementFor(imageName)` gives what a known code's text becomes.
template <typename Replacement>
std::string replaceKnownCodes(std::string_view text, Replacement replacementFor) {
    // Most texts hold no code at all.
    if (text.find('#') == std::string_view::npos || !emojiCodeTextPattern()) {
        return std::string(text);
    }
    std::string replaced;
    replaced.reserve(text.size());
    std::size_t copied = 0;
    for (const auto& match : emojiCodeTextPattern()->matches(text)) {
        const std::string& code = match.text;
        // Every occurrence of a code is a match of the pattern, so the code's next occurrence is this match.
        const std::size_t at = text.find(code, copied);
        if (at == std::string_view::npos) {
            continue;
        }
        replaced.append(text.substr(copied, at - copied));
        const auto imageName = EmojiShifterUtil::getOrginal(code);
        replaced.append(imageName ? replacementFor(*imageName) : std::string_view(code));
        copied = at + code.size();
    }
    replaced.append(text.substr(copied));
    return replaced;
}

}  // namespace

std::string withImageNames(std::string_view text) {
    return replaceKnownCodes(text, [](std::string_view imageName) { return imageName; });
}

std::string withKnownCodesAs(std::string_view text, std::string_view standIn) {
    return replaceKnownCodes(text, [standIn](std::string_view) { return standIn; });
}

}  // namespace lumesca::EmojiCodeText
