#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EmojiManagerFixture.h"
#include "foundation/EmojiCodeText.h"
#include "foundation/TextPattern.h"

namespace lumesca {
namespace {

using Codes = std::vector<std::string_view>;

// The codes as the regular expression the rich-text labels use finds them.
std::vector<std::string> emojiCodeTextExpressionMatches(std::string_view text) {
    static const auto pattern = TextPattern::compile(R"(\(#\w*\)|\[#\w*\])");
    std::vector<std::string> found;
    for (const auto& match : pattern->matches(text)) {
        found.push_back(match.text);
    }
    return found;
}

std::vector<std::string> emojiCodeTextScanned(std::string_view text) {
    const auto codes = EmojiCodeText::codesIn(text);
    return {codes.begin(), codes.end()};
}

void appendEmojiCodeTextCharacter(std::string& text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (character >> 18));
        text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

TEST(EmojiCodeTextTest, CodesAreFoundWhereTheExpressionFindsThem) {
    struct Case {
        std::string text;
        Codes codes;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"no code here # at all", {}},
        {"#(#a)", {"(#a)"}},
        {"(#微笑)好[#谢谢]", {"(#微笑)", "[#谢谢]"}},
        {"(#)[#]", {"(#)", "[#]"}},
        {"(#a_1٣)", {"(#a_1٣)"}},  // connectors and any script's digits are word characters
        {"(#a b)(#a-b)(#a]", {}},  // a space, a dash or the other bracket ends a name
        {"(#ab(#cd)", {"(#cd)"}},  // a failed start does not hide the next code
        {"(#a)#b)", {"(#a)"}},     // a closing bracket opens nothing
        {"((#a))[[#b]]", {"(#a)", "[#b]"}},
        {"(##a)", {}},
        {"(#e\xCC\x81)", {"(#e\xCC\x81)"}},  // a combining mark belongs to its name
        {"(#a\xE2\x80\x8D"
         "b)",
         {"(#a\xE2\x80\x8D"
          "b)"}},                    // so does a zero-width joiner
        {"(#😀)", {}},                // emoji pictures are not word characters
        {"(#a\xFF)(#b)", {"(#b)"}},  // a broken byte ends a name
        {"\xE4(#a)", {"(#a)"}},
        {"(#a", {}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(EmojiCodeText::codesIn(each.text), each.codes) << each.text;
        EXPECT_EQ(emojiCodeTextScanned(each.text), emojiCodeTextExpressionMatches(each.text)) << each.text;
    }
}

TEST(EmojiCodeTextTest, EveryCharacterIsANameCharacterExactlyWhenTheExpressionTakesIt) {
    // Each plane on its own, so that a difference names the characters around it.
    for (char32_t plane = 0; plane <= 0x10; ++plane) {
        std::string text;
        for (char32_t character = plane << 16; character < ((plane + 1) << 16); ++character) {
            if (character >= 0xD800 && character <= 0xDFFF) {
                continue;
            }
            text += "(#";
            appendEmojiCodeTextCharacter(text, character);
            text += ") ";
        }
        ASSERT_EQ(emojiCodeTextScanned(text), emojiCodeTextExpressionMatches(text)) << "plane " << static_cast<unsigned>(plane);
    }
}

class EmojiCodeTextReplacingTest : public test::EmojiManagerFixture {
  protected:
    void SetUp() override {
        EmojiManagerFixture::SetUp();
        nlohmann::ordered_json topic = nlohmann::ordered_json::object();
        topic["(#微笑)"] = "[smile]";
        manager().setGlobal_TopicEmoji(topic);
    }
};

TEST_F(EmojiCodeTextReplacingTest, KnownCodesAreReplacedWhereTheyStandAndOthersStay) {
    struct Case {
        const char* text;
        const char* withImageNames;
        const char* withStandIn;
    };
    const std::vector<Case> cases = {
        {"", "", ""},
        {"plain", "plain", "plain"},
        {"a(#微笑)b[#谢谢]c", "a[smile]b[66]c", "a123b123c"},
        {"(#不认识)(#微笑)", "(#不认识)[smile]", "(#不认识)123"},
        {"(#(#微笑))", "(#[smile])", "(#123)"},  // a replacement is not read again
        {"(#微笑)(#微笑)", "[smile][smile]", "123123"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(EmojiCodeText::withImageNames(each.text), each.withImageNames) << each.text;
        EXPECT_EQ(EmojiCodeText::withKnownCodesAs(each.text, "123"), each.withStandIn) << each.text;
    }
}

}  // namespace
}  // namespace lumesca
