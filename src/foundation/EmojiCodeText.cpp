#include "foundation/EmojiCodeText.h"

#include <unicode/uniset.h>

#include "foundation/CharacterClasses.h"
#include "foundation/EmojiShifterUtil.h"

namespace lumesca::EmojiCodeText {
namespace {

// The characters a code's name is made of: a regular expression's word characters (ICU's `\w`). Codes are
// found by hand rather than by a compiled expression because every chat, feed and circle row looks for
// them, and most of a text is not a code: the text is searched for '#' bytes and only the characters after
// a "(#" or "[#" are decoded.
class EmojiCodeNameCharacters {
  public:
    EmojiCodeNameCharacters() {
        UErrorCode status = U_ZERO_ERROR;
        set_.applyPattern(icu::UnicodeString(u"[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\u200c\\u200d]"), status);
        set_.freeze();
    }
    bool contains(UChar32 character) const { return set_.contains(character); }

  private:
    icu::UnicodeSet set_;
};

const EmojiCodeNameCharacters& emojiCodeNameCharacters() {
    static const EmojiCodeNameCharacters characters;
    return characters;
}

bool isEmojiCodeNameCharacter(UChar32 character) {
    return emojiCodeNameCharacters().contains(character);
}

// `replacementFor(imageName)` gives what a known code's text becomes.
template <typename Replacement>
std::string replaceKnownCodes(std::string_view text, Replacement replacementFor) {
    const auto codes = codesIn(text);
    if (codes.empty()) {
        return std::string(text);
    }
    std::string replaced;
    replaced.reserve(text.size());
    std::size_t copied = 0;
    for (const std::string_view code : codes) {
        const auto imageName = EmojiShifterUtil::getOrginal(code);
        if (!imageName) {
            continue;
        }
        const auto at = static_cast<std::size_t>(code.data() - text.data());
        replaced.append(text.substr(copied, at - copied));
        replaced.append(replacementFor(*imageName));
        copied = at + code.size();
    }
    replaced.append(text.substr(copied));
    return replaced;
}

}  // namespace

std::vector<std::string_view> codesIn(std::string_view text) {
    std::vector<std::string_view> codes;
    // '#' is a single byte that no other character's encoding holds, so a byte search finds every marker.
    for (std::size_t hash = text.find('#', 1); hash != std::string_view::npos;
         hash = text.find('#', hash + 1)) {
        const char opener = text[hash - 1];
        if (opener != '(' && opener != '[') {
            continue;
        }
        const std::size_t nameEnd =
            hash + 1 + CharacterClasses::leadingLength(text.substr(hash + 1), isEmojiCodeNameCharacter);
        if (nameEnd < text.size() && text[nameEnd] == (opener == '(' ? ')' : ']')) {
            codes.push_back(text.substr(hash - 1, nameEnd + 2 - hash));
            hash = nameEnd;
        }
    }
    return codes;
}

std::string withImageNames(std::string_view text) {
    return replaceKnownCodes(text, [](std::string_view imageName) { return imageName; });
}

std::string withKnownCodesAs(std::string_view text, std::string_view standIn) {
    return replaceKnownCodes(text, [standIn](std::string_view) { return standIn; });
}

}  // namespace lumesca::EmojiCodeText
