/*
 * Pins down how text is measured, cut and converted in UTF-16 units while the strings themselves
 * are UTF-8.
 */
#include "foundation/Utf16.h"

#include <gtest/gtest.h>

namespace lumesca {
namespace {

TEST(Utf16Test, CountsUnitsAsThePhoneDoes) {
    EXPECT_EQ(Utf16::length(""), 0u);
    EXPECT_EQ(Utf16::length("abc"), 3u);
    EXPECT_EQ(Utf16::length("中文"), 2u);
    EXPECT_EQ(Utf16::length("a😀"), 3u) << "a character outside the basic plane takes two units";
    EXPECT_EQ(Utf16::length("a\xff"
                            "b"),
              3u)
        << "a malformed byte counts as one replacement character";
}

TEST(Utf16Test, PrefixNeverSplitsASurrogatePair) {
    // The emoji holds units 1 and 2, so a limit of 2 falls inside it and the whole character is
    // dropped, leaving a result shorter than the limit.
    EXPECT_EQ(Utf16::prefix("a😀b", 2), "a");
    EXPECT_EQ(Utf16::prefix("a😀b", 3), "a😀");
    EXPECT_EQ(Utf16::prefix("a😀b", 4), "a😀b");
    EXPECT_EQ(Utf16::prefix("中文字", 2), "中文");
    EXPECT_EQ(Utf16::prefix("abc", 0), "");
    EXPECT_EQ(Utf16::prefix("abc", 5), "abc");
    EXPECT_EQ(Utf16::prefix("2016-05-03 08:30:00", 10), "2016-05-03");
    EXPECT_EQ(Utf16::prefix("abc中文", 3), "abc");
    EXPECT_EQ(Utf16::prefix("abc中文", 4), "abc中");
    EXPECT_EQ(Utf16::prefix("ab\xff", 3), "ab\xff") << "a text within the limit comes back as it is";
    // This text has five units and must be cut, and then the bad byte comes out as the replacement
    // character, itself the third unit.
    EXPECT_EQ(Utf16::prefix("ab\xff"
                            "cd",
                            3),
              "ab\uFFFD");
}

TEST(Utf16Test, ConversionsReplaceWhatIsNotText) {
    EXPECT_EQ(Utf16::toUtf8(Utf16::fromUtf8("张三😀")), "张三😀");
    EXPECT_EQ(Utf16::toUtf8(std::u16string(1, char16_t{0xD83D})), "\uFFFD");
    // Two bytes of a three-byte character give one replacement, not two.
    EXPECT_EQ(Utf16::fromUtf8("\xe4\xb8"), u"\uFFFD");
}

}  // namespace
}  // namespace lumesca
