/*
 * Checks the two sources of pinyin against known characters and against each other: PinyinUtil,
 * which transliterates whole strings, and SortByFirstChat, which gives one index letter for a
 * UTF-16 unit. The transliteration is also run from several threads at once and compared with
 * readings taken beforehand on one thread. The letter function is tried over the whole range
 * U+4E00 to U+9FA5, with a sample of it compared with the transliteration, so a change to either
 * side can show up here. The last test covers the bounds of the list accessor.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/PinyinUtil.h"
#include "foundation/SortByFirstChat.h"
#include "foundation/Utf16.h"

namespace lumesca {
namespace {

TEST(PinyinTest, NamesAreWrittenInPinyinWithoutToneMarks) {
    EXPECT_EQ(PinyinUtil::transChineseStringToPingyin("张三"), "zhang san");
    EXPECT_EQ(PinyinUtil::transChineseStringToPingyin("王小明"), "wang xiao ming");
    EXPECT_EQ(PinyinUtil::transChineseStringToPingyin("吕"), "lu") << "ü loses its diaeresis too";
    EXPECT_EQ(PinyinUtil::transChineseStringToPingyin("Tom 李"), "Tom li");
    EXPECT_EQ(PinyinUtil::transChineseStringToPingyin(""), "");
}

TEST(PinyinTest, EachThreadGetsTheSameReadings) {
    const std::vector<std::string> names = {"张三", "李四", "王五", "赵六", "陈晨", "刘洋"};
    std::vector<std::string> expected;
    for (const auto& name : names) {
        expected.push_back(PinyinUtil::transChineseStringToPingyin(name));
    }
    // Sized before the threads start, so the references they hold stay valid. Each thread appends
    // to its own vector and merely reads the names, so the test needs no lock.
    std::vector<std::vector<std::string>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back([&names, &result] {
            for (int round = 0; round < 20; ++round) {
                for (const auto& name : names) {
                    result.push_back(PinyinUtil::transChineseStringToPingyin(name));
                }
            }
        });
    }
    // Joining comes before the results are read, and a thread still joinable when destroyed would
    // end the process.
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& result : results) {
        ASSERT_EQ(result.size(), 20 * names.size());
        for (std::size_t index = 0; index < result.size(); ++index) {
            // Each thread went through the six names 20 times, so index 13 is name 13 % 6 = 1, the
            // second one.
            EXPECT_EQ(result[index], expected[index % names.size()]);
        }
    }
}

TEST(PinyinTest, FirstLettersOfContactIndexes) {
    // Characters with several readings, such as 长 and 行, have one fixed letter. Latin letters keep
    // their case, while digits, spaces and accented letters give '#'. The last two units lie just
    // outside the range on either side.
    const std::vector<std::pair<char16_t, char>> cases = {{u'一', 'y'},
                                                          {u'丁', 'd'},
                                                          {u'七', 'q'},
                                                          {u'王', 'w'},
                                                          {u'张', 'z'},
                                                          {u'单', 'd'},
                                                          {u'长', 'z'},
                                                          {u'行', 'x'},
                                                          {u'兙', 's'},
                                                          {u'嗧', 'j'},
                                                          {u'甅', 'l'},
                                                          {u'a', 'a'},
                                                          {u'Z', 'Z'},
                                                          {u'1', '#'},
                                                          {u' ', '#'},
                                                          {u'é', '#'},
                                                          {char16_t{0x9FA6}, '#'},
                                                          {char16_t{0x4DFF}, '#'}};
    for (const auto& [unit, letter] : cases) {
        EXPECT_EQ(SortByFirstChat::pinyinFirstLetter(unit), letter) << "U+" << std::hex << int(unit);
    }
}

TEST(PinyinTest, FirstLetterTableAgreesWithTheTransliteration) {
    // These characters still need a valid letter below, but are left out of the comparison with
    // the transliteration.
    const std::u16string lackingReadings = u"兙兡嗧桛烪瓧瓰瓱瓼甅";
    for (char16_t unit = 0x4E00; unit <= 0x9FA5; ++unit) {
        const char letter = SortByFirstChat::pinyinFirstLetter(unit);
        // No pinyin syllable begins with i, u or v, so such a letter would mean a wrong entry.
        ASSERT_TRUE(letter >= 'a' && letter <= 'z' && letter != 'i' && letter != 'u' && letter != 'v')
            << "U+" << std::hex << int(unit);
        // Multiples of 97 from U+4E0E on give 216 candidates spread over the range.
        if (unit % 97 != 0 || lackingReadings.find(unit) != std::u16string::npos) {
            continue;  // a sample is enough to show the table was made from the same transform
        }
        // The range holds no surrogates, so one unit is a complete character and can be converted
        // to UTF-8 alone.
        const std::string reading =
            PinyinUtil::transChineseStringToPingyin(Utf16::toUtf8(std::u16string(1, unit)));
        ASSERT_FALSE(reading.empty());
        // Setting bit 0x20 lowers an ASCII capital, 'Z' 0x5A to 'z' 0x7A, and leaves a small
        // letter as it is.
        EXPECT_EQ(letter, reading[0] | 0x20) << "U+" << std::hex << int(unit) << " " << reading;
    }
}

TEST(PinyinTest, SafeObjectAtIndexStaysInsideTheList) {
    const std::vector<int> list = {1, 2, 3};
    ASSERT_NE(SortByFirstChat::safeObjectAtIndex(list, 2), nullptr);
    EXPECT_EQ(*SortByFirstChat::safeObjectAtIndex(list, 2), 3);
    // Index 3 equals the size and is the first one outside the list.
    EXPECT_EQ(SortByFirstChat::safeObjectAtIndex(list, 3), nullptr);
    EXPECT_EQ(SortByFirstChat::safeObjectAtIndex(std::vector<int>{}, 0), nullptr);
}

}  // namespace
}  // namespace lumesca
