/*
 * Checks text measuring, the lookup of emoji codes and the length limit of text views. These
 * depend on shared state: the emoji manager's topic table, the main screen's size and the keyboard
 * language, which the fixture sets up or resets around each test. Expected sizes come from
 * ui::TextMetrics::measure on the text as it should be measured, so no pixel values are written
 * down.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EmojiManagerFixture.h"
#include "foundation/EmojiShifterUtil.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/TextViewLengthRestrain.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"

namespace lumesca {
namespace {

// Supplies a small topic table and a font. Set-up and tear-down nest inside those of the base
// fixture, and screen and keyboard are reset afterwards so that one test's settings do not reach
// the next.
class TextMeasuringTest : public test::EmojiManagerFixture {
  protected:
    void SetUp() override {
        EmojiManagerFixture::SetUp();
        ui::Screen::main().reset();
        nlohmann::ordered_json topic = nlohmann::ordered_json::object();
        topic["(#微笑)"] = "[smile]";
        // This code is also known to the festival pictures, as "[66]", so a lookup shows which
        // table is asked first.
        topic["[#谢谢]"] = "[topic-thanks]";
        manager().setGlobal_TopicEmoji(topic);
    }
    void TearDown() override {
        ui::Screen::main().reset();
        ui::Keyboard::shared().reset();
        EmojiManagerFixture::TearDown();
    }

    const ui::Font font_ = ui::Font::system(14);
};

TEST_F(TextMeasuringTest, KnownEmojiCodesAreMeasuredAsThreeDigits) {
    // Pairs a text with what it should be measured as, each known code standing as "123".
    struct Case {
        const char* text;
        const char* measuredAs;
    };
    const std::vector<Case> cases = {
        {"[#谢谢]ab", "123ab"},
        {"(#微笑)好", "123好"},
        {"[#爱你]x[#爱你]", "123x123"},  // every occurrence, at once
        {"[#不认识]ab", "[#不认识]ab"},  // in neither table
        {"(#爱你)ab", "(#爱你)ab"},      // the festival codes are bracketed only
        {"(#)[#]", "(#)[#]"},            // empty names are codes no table knows
        {"a long line [#节日好] and (#微笑) again (#微笑)", "a long line 123 and 123 again 123"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(FontSizeUtil::sizeOfString_withFont_withWidth(each.text, font_, 100),
                  ui::TextMetrics::measure(each.measuredAs, font_, 100))
            << each.text;
    }
    // The shrinking matters: the code's own characters are wider than three digits.
    EXPECT_NE(FontSizeUtil::sizeOfString_withFont_withWidth("[#谢谢]ab", font_, 100),
              ui::TextMetrics::measure("[#谢谢]ab", font_, 100));
}

TEST_F(TextMeasuringTest, TextIsWrappedAtTheGivenWidthOrTheMainScreen) {
    // The text has no blanks, so keeping within the width means breaking inside the one long word.
    const std::string text(400, 'w');
    const ui::Size narrow = FontSizeUtil::sizeOfString_withFont_withWidth(text, font_, 120);
    EXPECT_LE(narrow.width, 120);
    EXPECT_EQ(narrow, ui::TextMetrics::measure(text, font_, 120));

    ui::Screen::main().set(320, 568);
    const ui::Size screenWide = FontSizeUtil::sizeOfString_withFont(text, font_);
    EXPECT_LE(screenWide.width, 320);
    // More than one line high, so the text was wrapped at the screen's 320 and not merely cut off.
    EXPECT_GT(screenWide.height, font_.lineHeight());
    // The screen-wide measure takes codes literally.
    EXPECT_EQ(FontSizeUtil::sizeOfString_withFont("[#谢谢]", font_),
              ui::TextMetrics::measure("[#谢谢]", font_, 320));
}

TEST_F(TextMeasuringTest, OneTextAtSeveralWidthsMeasuresAsItDoesAtEach) {
    // The texts cover codes mixed with long runs, a single character and an empty text; the sizes
    // must come back in the order of the widths.
    for (const std::string& text :
         {std::string("[#谢谢]") + std::string(60, 'w') + "(#微笑) 好好 " + std::string(30, 'w'),
          std::string("短"), std::string()}) {
        const auto sizes = FontSizeUtil::sizesOfString_withFont_withWidths(text, font_, {355, 120, 37});
        ASSERT_EQ(sizes.size(), 3u);
        EXPECT_EQ(sizes[0], FontSizeUtil::sizeOfString_withFont_withWidth(text, font_, 355)) << text;
        EXPECT_EQ(sizes[1], FontSizeUtil::sizeOfString_withFont_withWidth(text, font_, 120)) << text;
        EXPECT_EQ(sizes[2], FontSizeUtil::sizeOfString_withFont_withWidth(text, font_, 37)) << text;
    }
}

TEST_F(TextMeasuringTest, CodesAreLookedUpInTheTopicTableFirstThenTheFestivalPictures) {
    EXPECT_EQ(EmojiShifterUtil::getOrginal("[#谢谢]"), "[topic-thanks]");
    EXPECT_EQ(EmojiShifterUtil::getOrginal("(#微笑)"), "[smile]");
    EXPECT_EQ(EmojiShifterUtil::getOrginal("[#节日好]"), "[57]");
    EXPECT_EQ(EmojiShifterUtil::getOrginal("[#辛苦1]"), "[65]");
    EXPECT_EQ(EmojiShifterUtil::getOrginal("[#不认识]"), std::nullopt);

    manager().setGlobal_TopicEmoji(std::nullopt);  // an absent table finds nothing
    // Without the topic table the festival picture takes over; the code with round brackets was in
    // the topic table alone and finds nothing.
    EXPECT_EQ(EmojiShifterUtil::getOrginal("[#谢谢]"), "[66]");
    EXPECT_EQ(EmojiShifterUtil::getOrginal("(#微笑)"), std::nullopt);
}

TEST_F(TextMeasuringTest, OnlyObjectReplacementCharactersAreDropped) {
    EXPECT_EQ(EmojiShifterUtil::getStringAfterDeleteOBJECT_REPLACEMENT_CHAR(""), "");
    // EF BF BC is U+FFFC in UTF-8. The literal is split before "b" because that letter is a hex
    // digit and would be read as part of the escape.
    EXPECT_EQ(EmojiShifterUtil::getStringAfterDeleteOBJECT_REPLACEMENT_CHAR("a\xEF\xBF\xBC"
                                                                            "b\xEF\xBF\xBC"),
              "ab");
    // Characters outside the basic plane are the user's text and stay.
    EXPECT_EQ(EmojiShifterUtil::getStringAfterDeleteOBJECT_REPLACEMENT_CHAR("\xF0\x9F\x98\x80\xEF\xBF\xBC中"),
              "\xF0\x9F\x98\x80中");
}

TEST_F(TextMeasuringTest, TextViewsAreCutOnlyOnceAChineseCompositionEnds) {
    auto textView = ui::make<ui::TextView>(ui::Rect{0, 0, 200, 100});
    textView->setText("abcd");
    // The composed "zh" joins the text at once and makes it six units, one over the limit used
    // below.
    ASSERT_TRUE(textView->setMarkedText("zh", {2, 0}));
    ASSERT_EQ(textView->text(), "abcdzh");

    ui::Keyboard::shared().setPrimaryLanguage("zh-Hans");
    // With a Chinese keyboard and marked text the call leaves the text alone, even though it is
    // too long.
    TextViewLengthRestrain::restrainLengthTo(*textView, 5);
    EXPECT_EQ(textView->text(), "abcdzh");

    // Ends the composition but keeps its letters, so the next call finds six plain units and cuts
    // one.
    textView->unmarkText();
    TextViewLengthRestrain::restrainLengthTo(*textView, 5);
    EXPECT_EQ(textView->text(), "abcdz");

    // Another keyboard cuts at once, composition or not.
    ui::Keyboard::shared().setPrimaryLanguage("en-US");
    // The text is now "abcdz" plus the marked "xy", seven units; cutting to five removes the
    // marked part.
    ASSERT_TRUE(textView->setMarkedText("xy", {2, 0}));
    TextViewLengthRestrain::restrainLengthTo(*textView, 5);
    EXPECT_EQ(textView->text(), "abcdz");
}

TEST_F(TextMeasuringTest, TextViewsAreCutOnWholeCharacters) {
    ui::Keyboard::shared().setPrimaryLanguage("en-US");
    auto textView = ui::make<ui::TextView>(ui::Rect{0, 0, 200, 100});
    textView->setText("abcd\xF0\x9F\x98\x80");  // six units, the last two one character
    // The limit of 5 falls between the two halves of the emoji at units 4 and 5, so the whole
    // character goes and four units remain.
    TextViewLengthRestrain::restrainLengthTo(*textView, 5);
    EXPECT_EQ(textView->text(), "abcd");
    TextViewLengthRestrain::restrainLengthTo(*textView, 10);
    EXPECT_EQ(textView->text(), "abcd");
}

}  // namespace
}  // namespace lumesca
