/*
 * Pins down the text and styling the course shop builds for prices, the bag count, lecturers and
 * introductions. The tests pass plain values to KXCourseViewModel functions and read back the
 * characters and the attributes at chosen positions. Positions are counted in UTF-16 units, so
 * they are derived with Utf16::length and not with the byte size of the literals.
 */
#include <gtest/gtest.h>

#include <string>

#include "courseshop/KXCourseViewModel.h"
#include "foundation/ColorExpanded.h"
#include "foundation/Utf16.h"
#include "platform/ui/Screen.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

class KXCourseViewModelTest : public test::UiFixture {
  protected:
    static ui::TextAttributes lastCharacter(const ui::AttributedString& text) {
        // The text must not be empty.
        return text.attributesAt(text.length() - 1);
    }
    static ui::Color color(const char* hex) { return *ColorExpanded::colorWithHexString(hex); }
};

TEST_F(KXCourseViewModelTest, OnlyAnExactZeroIsFree) {
    struct Case {
        std::string due;
        bool free;
        std::string newPart;
    };
    // Free means written as a zero: 0 and 0.00 count, while -0 does not, although it equals zero
    // as a number.
    const Case cases[] = {
        {"0", true, "免费"},      {"0.00", true, "免费"},
        {"0.50", false, "¥0.50"},  // read by its leading integer this would be free while the user pays
        {"12.9", false, "¥12.9"}, {"", false, "¥"},  // unreadable: shown as given, never free
        {"abc", false, "¥abc"},   {"-0", false, "¥-0"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(KXCourseViewModel::isFreePrice(entry.due), entry.free) << entry.due;
        const auto line = KXCourseViewModel::getPriceTextWithNewPrice_oldPrice(entry.due, entry.due);
        EXPECT_EQ(line.string(), "价格:  " + entry.newPart) << entry.due;
        EXPECT_EQ(lastCharacter(line).foregroundColor, color(entry.free ? "#11C976" : "#F44D03"))
            << entry.due;
        const auto bundle = KXCourseViewModel::getMutiPriceTextWithNewPrice_oldPrice(entry.due, entry.due);
        // With equal prices the old one is left out, and the bundle line ends in its three
        // separating spaces.
        EXPECT_EQ(bundle.string(), (entry.free ? std::string("免费") : entry.due + "元") + "   ")
            << entry.due;
    }
}

TEST_F(KXCourseViewModelTest, DifferingPricesStrikeTheOldOne) {
    const auto line = KXCourseViewModel::getPriceTextWithNewPrice_oldPrice("9.9", "12.9");
    EXPECT_EQ(line.string(), "价格:  ¥12.9  ¥9.9");
    // The old price starts at index 4, after 价格: and one space. " ¥12.9 " takes 7 units, so
    // indices 4 to 10 are struck through and 11, the space before ¥9.9, is not.
    const std::size_t oldStart = Utf16::length("价格: ");
    const auto old = line.attributesAt(oldStart);
    EXPECT_TRUE(old.strikethrough);
    EXPECT_EQ(old.foregroundColor, ui::Color::lightGray());
    EXPECT_TRUE(line.attributesAt(oldStart + Utf16::length(" ¥12.9 ") - 1).strikethrough);
    EXPECT_FALSE(line.attributesAt(oldStart + Utf16::length(" ¥12.9 ")).strikethrough);
    EXPECT_FALSE(lastCharacter(line).strikethrough);
    EXPECT_EQ(lastCharacter(line).font, ui::Font::system(12));

    const auto bundle = KXCourseViewModel::getMutiPriceTextWithNewPrice_oldPrice("0", "12.9");
    EXPECT_EQ(bundle.string(), "免费   12.9元");
    EXPECT_TRUE(lastCharacter(bundle).strikethrough);
    EXPECT_EQ(bundle.attributesAt(0).foregroundColor, color("#11C976"));
}

TEST_F(KXCourseViewModelTest, BagCountAndPackagePrices) {
    const auto bag = KXCourseViewModel::getMyBagTextWithNumber(12);
    EXPECT_EQ(bag.string(), "加入书包 12");
    EXPECT_EQ(bag.attributesAt(0).foregroundColor, color("#6C6C6C"));
    // Index 5 is the first digit of 12, where the count's colour begins.
    EXPECT_EQ(bag.attributesAt(Utf16::length("加入书包 ")).foregroundColor, color("#F44D03"));
    EXPECT_EQ(KXCourseViewModel::getMyBagTextWithNumber(0).string(), "加入书包 0");
    EXPECT_EQ(KXCourseViewModel::getMyBagTextWithNumber(-1).string(), "加入书包 -1");
    EXPECT_EQ(KXCourseViewModel::getComboNewPriceWithText("0").string(), "0元")
        << "no free rule for packages";
    EXPECT_TRUE(lastCharacter(KXCourseViewModel::getComboOldPriceWithText("5")).strikethrough);
}

TEST_F(KXCourseViewModelTest, LecturerLinesFollowTheScreenHeight) {
    struct Case {
        double height;
        std::string authors;
        std::string line;
    };
    // A height of 667 has room for three names and 568 for two; further names are cut and replaced
    // by 等. So ",," holds three empty names, of which two are kept with the comma between them.
    const Case cases[] = {
        {667, "甲,乙,丙", "主讲人:  甲,乙,丙"},
        {667, "甲,乙,丙,丁", "主讲人:  甲,乙,丙等"},
        {568, "甲,乙,丙", "主讲人:  甲,乙等"},
        {568, "甲,乙,丙,丁", "主讲人:  甲,乙等"},
        {568, "甲,乙", "主讲人:  甲,乙"},
        {568, "甲", "主讲人:  甲"},
        {568, ",,", "主讲人:  ,等"},  // empty names count
    };
    for (const auto& entry : cases) {
        ui::Screen::main().set(entry.height == 667 ? 375 : 320, entry.height);
        EXPECT_EQ(KXCourseViewModel::getAuthorText(entry.authors).string(), entry.line)
            << entry.height << " " << entry.authors;
    }
}

TEST_F(KXCourseViewModelTest, IntroductionMarkupResolves) {
    // The line feeds around the first br merge with it into a single break, and the b tags go
    // while their text stays.
    const auto text = KXCourseViewModel::getLastTopicIntroduceWithText("一\n<br/>\n二<br/>三<b>粗</b>");
    EXPECT_EQ(text.string(), "一\n二\n三粗");
    const auto paragraph = text.attributesAt(0).paragraphStyle;
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(paragraph->firstLineHeadIndent, 20);
    EXPECT_EQ(paragraph->lineSpacing, 5);
    EXPECT_EQ(paragraph->maximumLineHeight, 60);
}

}  // namespace
}  // namespace lumesca
