/*
 * Checks the cleaning that trims blanks, strips tags, decodes named character references and swaps
 * emoji codes for table values. Decoding is tested in two ways: hand-picked cases whose results
 * depend on which reference is decoded first, and random texts compared with a slow decoder
 * written here. That decoder takes its order from HtmlEntities::decodingOrder(), so what the right
 * order is rests on the hand-picked cases alone.
 */
#include "foundation/StringCleaning.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "foundation/HtmlEntities.h"

namespace lumesca {
namespace {

TEST(StringCleaningTest, TrimsBlanksAndLineBreaksAtBothEnds) {
    EXPECT_EQ(StringCleaning::stringByTrimmingBlank("  a b \n\t\r"), "a b");
    // U+3000 and U+2028 take three bytes each in UTF-8, so trimming has to recognise whole
    // characters; the blank inside the text stays.
    EXPECT_EQ(StringCleaning::stringByTrimmingBlank("\u3000中 文\u2028"), "中 文");
    EXPECT_EQ(StringCleaning::stringByTrimmingBlank(" \n "), "");
    EXPECT_EQ(StringCleaning::stringByTrimmingBlank("x"), "x");
}

// In "x<y>z" whatever stands between the brackets counts as a tag, while "1 < 2" has no closing
// bracket and is left alone.
TEST(StringCleaningTest, RemovesTagsAndDecodesNamedReferencesInOrder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<p class=\"title\">Hi</P>", "Hi"},
        {"<B>bold</b><BR/>", "bold"},
        {"x<y>z", "xz"},
        {"1 < 2", "1 < 2"},
        {"a&nbsp;b&amp;lt;", "ab<"},  // "&amp;" is decoded before "&lt;" and "&nbsp;"
        {"&amp;quot;", "&quot;"},     // ... but after "&quot;"
        {"&amp;apos;", "&apos;"},
        {"&amp;amp;", "&amp;"},
        {"&lt;b&gt;", "<b>"},  // references are decoded after the tags are gone
        {"&copy; 2016 &euro;5", "© 2016 €5"},
        {"&exists;&exist;", "∃&exist;"},
        {"&lArr;&rang;&frasl;", "&lArr;&rang;&frasl;"},
        {"&#39;&#x27;", "&#39;&#x27;"},  // numeric references stay
        {"a&shy;b&zwj;c&lrm;", "abc"},
        {"&eu&shy;ro;", "€"},   // a removal can form a reference decoded later
        {"&l&shy;t;", "&lt;"},  // ... but not one decoded earlier
        {"&Alpha;&omega;&hearts;", "Αω♥"},
        {"", ""},
    };
    for (const auto& [html, text] : cases) {
        EXPECT_EQ(StringCleaning::removeHtmlFormat(html), text) << html;
    }
}

// Encodes by hand in one to three bytes, which covers characters up to U+FFFF. For example U+20AC
// gives E2 82 AC: 0x20AC >> 12 is 2, the middle six bits are 0x02 and the last six are 0x2C.
std::string utf8Of(char32_t character) {
    std::string bytes;
    // Zero marks a reference that is removed, such as "&shy;", so it must yield no bytes at all
    // rather than a NUL byte.
    if (character == 0) {
        return bytes;
    }
    if (character < 0x80) {
        bytes.push_back(static_cast<char>(character));
    } else if (character < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (character >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xE0 | (character >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    }
    return bytes;
}

// The plain way: each reference replaced everywhere, one after the other.
std::string decodedOneReferenceAfterAnother(std::string text) {
    for (const auto& reference : HtmlEntities::decodingOrder()) {
        std::string found(1, '&');
        found.append(reference.name).append(1, ';');
        const std::string replacement = utf8Of(reference.character);
        std::string result;
        std::size_t copied = 0;
        // The search resumes behind the match in the old text, so a replacement is not scanned
        // again for the same reference: "&amp;amp;" becomes "&amp;" and stops there.
        for (std::size_t at = text.find(found); at != std::string::npos; at = text.find(found, copied)) {
            result.append(text, copied, at - copied).append(replacement);
            copied = at + found.size();
        }
        // Adds the rest after the last match, or the whole text when there was none. Storing the
        // result back lets later references see what earlier ones formed.
        text = result.append(text, copied, std::string::npos);
    }
    return text;
}

TEST(StringCleaningTest, DecodingMatchesReplacingEachReferenceInTurn) {
    // Fragments that make references appear, vanish and form anew when put side by side.
    const std::vector<std::string> fragments = {
        "&", "amp;", "lt;", "nbsp;", "&nb", "sp;",  "shy;", "&eu", "ro;",  "&l",   "t;",      "quot;",
        ";", "x",    "中",  "&#",    "38;", "zwj;", "gt;",  "&g",  "&amp", "&shy", "hearts;", "Omega;"};
    // The fixed seed repeats the same engine numbers, though another standard library may map them
    // to other fragments.
    std::mt19937 random(20160302);
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
    std::uniform_int_distribution<int> count(1, 12);
    for (int round = 0; round < 1000; ++round) {
        std::string text;
        for (int piece = count(random); piece > 0; --piece) {
            text += fragments[pick(random)];
        }
        std::string decoded = text;
        HtmlEntities::decodeNamedReferences(decoded);
        ASSERT_EQ(decoded, decodedOneReferenceAfterAnother(text)) << text;
    }
}

// The argument is a JSON value: null and a number give an empty text instead of an exception.
TEST(StringCleaningTest, ReplyValuesThatAreNotTextCleanToNothing) {
    EXPECT_EQ(StringCleaning::filerWithHtml(nullptr), "");
    EXPECT_EQ(StringCleaning::filerWithHtml(5), "");
    EXPECT_EQ(StringCleaning::filerWithHtml("<b>x</b>&amp;y"), "x&y");
}

TEST(StringCleaningTest, WebEmojiCodesWithAnEntryAreReplacedEverywhere) {
    const nlohmann::json table = {{"[smile]", "smile.png"}, {"[哈哈]", "haha.png"}, {"[number]", 7}};
    EXPECT_EQ(StringCleaning::webEmotionStringConvert("a[smile]b[smile][cry]", table),
              "asmile.pngbsmile.png[cry]");
    EXPECT_EQ(StringCleaning::webEmotionStringConvert("[哈哈]!", table), "haha.png!");
    // An entry whose value is not text is treated like a missing one, so the code stays as
    // written.
    EXPECT_EQ(StringCleaning::webEmotionStringConvert("[number] [a b]", table), "[number] [a b]");
    EXPECT_EQ(StringCleaning::webEmotionStringConvert("no codes", table), "no codes");
    EXPECT_EQ(StringCleaning::webEmotionStringConvert("[smile]", nullptr), "[smile]") << "no table loaded";
}

}  // namespace
}  // namespace lumesca
