/*
 * Checks the splitting, cutting, searching and flat-object parsing of StringOperations. Texts go
 * in as UTF-8, but separators are char16_t and positions count UTF-16 units. A miss is reported in
 * different ways: cuts at the last occurrence give an empty text, cuts at the first give nullopt,
 * and position searches give kNotFound.
 */
#include "foundation/StringOperations.h"

#include <gtest/gtest.h>

namespace lumesca {
namespace {

namespace ops = StringOperations;
using Pieces = std::vector<std::string>;

TEST(StringOperationsTest, SplittingKeepsInnerEmptyPiecesButNoTrailingOne) {
    EXPECT_EQ(ops::seperateByCharacter("a,,b", u','), (Pieces{"a", "", "b"}));
    EXPECT_EQ(ops::seperateByCharacter(",a", u','), (Pieces{"", "a"}));
    EXPECT_EQ(ops::seperateByCharacter("a,", u','), (Pieces{"a"}));
    // Two separators would make three empty pieces; just the one after the last separator is
    // dropped.
    EXPECT_EQ(ops::seperateByCharacter(",,", u','), (Pieces{"", ""}));
    EXPECT_EQ(ops::seperateByCharacter("a", u','), (Pieces{"a"}));
    // An empty text still gives one empty piece, so the trailing-piece rule does not apply here.
    EXPECT_EQ(ops::seperateByCharacter("", u','), (Pieces{""}));
    EXPECT_EQ(ops::seperateByCharacter("张三，李四😀，", u'，'), (Pieces{"张三", "李四😀"}));
    EXPECT_EQ(ops::seperateByCharacters("a,b;c", u",;"), (Pieces{"a", "b", "c"}));
}

TEST(StringOperationsTest, CutsAtFirstAndLastOccurrences) {
    // The part up to the last occurrence keeps the separator itself, unlike the part up to the
    // first occurrence further down.
    EXPECT_EQ(ops::substringToLastAppearanceOf("a/b/c", u'/'), "a/b/");
    EXPECT_EQ(ops::substringFromLastAppearanceOf("a/b/c", u'/'), "c");
    EXPECT_EQ(ops::substringFromLastAppearanceOf("a/b/", u'/'), "");
    EXPECT_EQ(ops::substringToLastAppearanceOf("abc", u'/'), "");
    // An empty result can mean a missing separator or, as with "a/b/", nothing behind it. The
    // first-occurrence cuts tell the two apart.
    EXPECT_EQ(ops::substringFromLastAppearanceOf("abc", u'/'), "");

    EXPECT_EQ(ops::substringFromFirstAppearanceOf("a/b/c", u'/'), "b/c");
    EXPECT_EQ(ops::substringFromFirstAppearanceOf("ab/", u'/'), "");
    EXPECT_EQ(ops::substringFromFirstAppearanceOf("abc", u'/'), std::nullopt);
    EXPECT_EQ(ops::substringToFirstAppearanceOf("😀/b", u'/'), "😀");
    EXPECT_EQ(ops::substringToFirstAppearanceOf("abc", u'/'), std::nullopt);
    EXPECT_EQ(ops::substringToFirstAppearanceOfSet("ab:c/d", u"/:"), "ab");
}

TEST(StringOperationsTest, IndexesAreUtf16Units) {
    // The emoji fills units 0 and 1, "a" is 2, and the commas are 3 and 5. The text has six units,
    // so a start at 6 finds nothing.
    EXPECT_EQ(ops::findFirstAppearanceOf_FromIndex("😀a,b,", u',', 0), 3u);
    EXPECT_EQ(ops::findFirstAppearanceOf_FromIndex("😀a,b,", u',', 4), 5u);
    EXPECT_EQ(ops::findFirstAppearanceOf_FromIndex("😀a,b,", u',', 6), ops::kNotFound);
    EXPECT_EQ(ops::findFirstAppearanceOf_FromIndex("abc", u',', 0), ops::kNotFound);
    EXPECT_EQ(ops::findLastAppearanceOfSet_ToIndex("a,b;c", u",;", 4), 3u);
    EXPECT_EQ(ops::findLastAppearanceOfSet_ToIndex("a,b;c", u",;", 2), 1u);
    // The text has five units, 0 to 4. An end index of 5 lies outside it and gives kNotFound
    // instead of being pulled back to 4.
    EXPECT_EQ(ops::findLastAppearanceOfSet_ToIndex("a,b;c", u",;", 5), ops::kNotFound);
    EXPECT_EQ(ops::locationOfFirstAppearanceOfSet_from("a,b;c", u";,", 2), 3u);
    // kNotFound is not std::string::npos, so callers have to compare with kNotFound itself.
    EXPECT_EQ(ops::kNotFound, static_cast<std::size_t>(INT64_MAX));

    std::size_t location = 0;
    EXPECT_EQ(ops::substringToFirstAppearanceOfSet_location("中文;x", u";", &location), "中文");
    EXPECT_EQ(location, 2u);
    EXPECT_EQ(ops::substringToFirstAppearanceOfSet_location("x", u";", &location), std::nullopt);
    // A miss overwrites the position too, so the 2 from the call before does not linger.
    EXPECT_EQ(location, ops::kNotFound);
}

TEST(StringOperationsTest, BracketedPieceNeedsTheClosingCharacterAfterTheOpeningOne) {
    std::size_t last = 0;
    EXPECT_EQ(ops::substringFromFirstAppearanceOf_ToFirstAppearanceOf_FromIndex_LastLocation("x(ab)c", u'(',
                                                                                             u')', 0, &last),
              "ab");
    // The position reported is that of the closing character: "(" is unit 1 and ")" is unit 4.
    EXPECT_EQ(last, 4u);
    EXPECT_EQ(ops::substringFromFirstAppearanceOf_ToFirstAppearanceOf_FromIndex_LastLocation("(a)(bc)", u'(',
                                                                                             u')', 3, &last),
              "bc");
    EXPECT_EQ(last, 6u);
    // The first ")" is at 0, before the "(" at 1. The later ")" at 3 is not tried, so there is no
    // piece.
    EXPECT_EQ(ops::substringFromFirstAppearanceOf_ToFirstAppearanceOf_FromIndex_LastLocation(")(a)", u'(',
                                                                                             u')', 0, &last),
              std::nullopt);
    EXPECT_EQ(last, ops::kNotFound);
    // With the same character on both sides, both first occurrences are unit 0, so nothing lies
    // between them. The position pointer may be null.
    EXPECT_EQ(ops::substringFromFirstAppearanceOf_ToFirstAppearanceOf_FromIndex_LastLocation(
                  "|a|", u'|', u'|', 0, nullptr),
              std::nullopt);
}

TEST(StringOperationsTest, ContainmentWithAndWithoutCase) {
    EXPECT_FALSE(ops::isSubstringOf_CaseSensitive("AB", "xaby", true));
    EXPECT_TRUE(ops::isSubstringOf_CaseSensitive("AB", "xaby", false));
    EXPECT_TRUE(ops::isSubstringOf_CaseSensitive("ab", "xaby", true));
    EXPECT_TRUE(ops::isSubstringOf_CaseSensitive("ÄB", "xäby", false));
    // An empty text counts as not contained, unlike with std::string::find.
    EXPECT_FALSE(ops::isSubstringOf_CaseSensitive("", "xaby", false));
}

TEST(StringOperationsTest, FlatObjectTexts) {
    using Map = std::map<std::string, std::string>;
    EXPECT_EQ(ops::makeDictionary(R"({"a":12})"), (Map{{"a", "12"}}));
    // Numbers come out as text, and for a repeated key the later value wins: "56" replaces "x y".
    EXPECT_EQ(ops::makeDictionary(R"({ "a" : "x y" , "b":34, "a":"56"})"), (Map{{"a", "56"}, {"b", "34"}}));
    EXPECT_EQ(ops::makeDictionary(R"({"a":5})"), std::nullopt) << "a one-character value";
    EXPECT_EQ(ops::makeDictionary(R"({"a":{"b":12}})"), std::nullopt);
    EXPECT_EQ(ops::makeDictionary(R"({"a":"1,2"})"), std::nullopt);
    EXPECT_EQ(ops::makeDictionary(R"({a:"12"})"), std::nullopt) << "unquoted key";
    EXPECT_EQ(ops::makeDictionary(R"(["a",12])"), std::nullopt);
    // An object without pairs gives nullopt rather than an empty map.
    EXPECT_EQ(ops::makeDictionary("{}"), std::nullopt);
}

TEST(StringOperationsTest, BlankTests) {
    EXPECT_TRUE(ops::IsWhiteSpaceString(""));
    EXPECT_TRUE(ops::IsWhiteSpaceString(" \t\u3000"));
    EXPECT_FALSE(ops::IsWhiteSpaceString(" \n ")) << "line breaks are not spaces";
    EXPECT_FALSE(ops::IsWhiteSpaceString(" a "));
    // Only the ASCII spaces go; U+3000 stays, although IsWhiteSpaceString counts it as a space.
    EXPECT_EQ(ops::removeBlankSpace(" 1 38 1234\u30005678 "), "1381234\u30005678");
}

}  // namespace
}  // namespace lumesca
