/*
 * Checks that a compiled pattern reports each match as a start, a length and the matched text,
 * counted in UTF-16 units whether the input is UTF-8 or UTF-16.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/TextPattern.h"
#include "foundation/Utf16.h"

namespace lumesca {
namespace {

using Matches = std::vector<TextPattern::Match>;

TEST(TextPatternTest, MatchesArePlacedInUtf16UnitsOfTheText) {
    const auto codes = TextPattern::compile(R"(\(#\w*\)|\[#\w*\])");
    // A pattern that fails to compile gives an empty result, so this has to stop the test before
    // the dereferences below.
    ASSERT_TRUE(codes);
    // The emoji before the first code takes two units; word characters include Chinese.
    EXPECT_EQ(codes->matches("😀(#微笑)a[#谢谢]"), (Matches{{{2, 5}, "(#微笑)"}, {{8, 5}, "[#谢谢]"}}));
    // The x fills unit 0, so the four-unit code starts at 1.
    EXPECT_EQ(codes->matches(Utf16::fromUtf8("x[#a]")), (Matches{{{1, 4}, "[#a]"}}));
    EXPECT_TRUE(codes->matches("").empty());
    EXPECT_TRUE(codes->matches(u"").empty());
}

TEST(TextPatternTest, CaseInsensitiveMatchingIsAnOption) {
    const auto strict = TextPattern::compile("https?://");
    const auto relaxed = TextPattern::compile("https?://", TextPattern::CaseInsensitive);
    ASSERT_TRUE(strict && relaxed);
    EXPECT_TRUE(strict->matches("HTTP://a").empty());
    EXPECT_EQ(relaxed->matches("HTTP://a"), (Matches{{{0, 7}, "HTTP://"}}));
}

TEST(TextPatternTest, APatternThatDoesNotCompileGivesNothing) {
    EXPECT_FALSE(TextPattern::compile("(unclosed"));
}

}  // namespace
}  // namespace lumesca
