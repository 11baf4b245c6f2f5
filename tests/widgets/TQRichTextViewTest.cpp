/*
 * Tests the rich text label from analysis to touch. Analysis runs in two passes: the emoji pass
 * replaces each known picture name with one space and records a run, then the address pass records
 * runs in the shortened text. Drawing lays out lines, puts pictures over those spaces, colours
 * addresses and stores touch rectangles for them, and touches are looked up in these rectangles.
 * The later tests cover the homework cell's label, which first converts chat codes to picture
 * names and can take touches for itself. Positions are UTF-16 units throughout, and geometry is
 * valid only after a layout pass.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ComponentFixture.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf16Text.h"
#include "widgets/TQRichTextEmojiRun.h"
#include "widgets/TQRichTextURLRun.h"
#include "widgets/TQRichTextView.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

struct ExpectedRun {
    // Counted in the text after the pass, so an earlier picture name that shrank to one space
    // moves the later positions forward.
    std::size_t location;
    std::string originalText;
};

struct EmojiPassCase {
    std::string text;
    std::string analysed;
    std::vector<ExpectedRun> runs;
};

class TQRichTextViewTest : public test::ComponentFixture {};

TEST_F(TQRichTextViewTest, TheEmojiPassTurnsImageNamesIntoOneSpaceEach) {
    // In the second case the first name becomes the space at 0, so the second run stands at 1 and
    // not at 4, where its bracket was in the source. The original name is kept in the run, since
    // the analysed text no longer has it.
    const std::vector<EmojiPassCase> cases = {
        {"hello[57]world", "hello world", {{5, "[57]"}}},
        {"[57][smile]", "  ", {{0, "[57]"}, {1, "[smile]"}}},
        // A token cut short by a new opening bracket stays plain text.
        {"a[b[57]", "a[b ", {{3, "[57]"}}},
        // Unknown names and unclosed tokens stay plain text.
        {"[99] and x[57", "[99] and x[57", {}},
        // Parentheses elsewhere in the text do not keep bracketed names from being found.
        {"(笑)[57]好", "(笑) 好", {{3, "[57]"}}},
        {"[57](再见)", " (再见)", {{0, "[57]"}}},
        // Positions count UTF-16 units: the emoji before takes two.
        {"😀[smile]", "😀 ", {{2, "[smile]"}}},
        {"", "", {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        TQRichTextRuns runs;
        EXPECT_EQ(TQRichTextEmojiRun::analyzeText_runsArray(testCase.text, runs), testCase.analysed);
        // Has to be an ASSERT: the loop below uses one index for both lists and would read past
        // the expected runs if their sizes differed.
        ASSERT_EQ(runs.size(), testCase.runs.size());
        for (std::size_t index = 0; index < runs.size(); ++index) {
            EXPECT_EQ(runs[index]->type, TQRichTextBaseRun::Emoji);
            EXPECT_EQ(runs[index]->range, (ui::TextRange{testCase.runs[index].location, 1}));
            EXPECT_EQ(runs[index]->originalText, testCase.runs[index].originalText);
            // Pictures do not answer touches, unlike the address runs of the next test.
            EXPECT_FALSE(runs[index]->isResponseTouch);
        }
    }
}

TEST_F(TQRichTextViewTest, TheWebAddressPassFindsWholeAddressesInEitherCase) {
    // In the case with two addresses the first starts at 5 and is 11 units long, and the 5 units
    // of " and " bring the second to 21. Near misses such as "ftp" and "httpx" give no run.
    const std::vector<std::pair<std::string, std::vector<ExpectedRun>>> cases = {
        {"看 https://www.example.com:8080/a/b?x=1&y=2 吧", {{2, "https://www.example.com:8080/a/b?x=1&y=2"}}},
        {"HTTP://Example.COM/Path", {{0, "HTTP://Example.COM/Path"}}},
        {"two: http://a.cn and http://b.cn/x", {{5, "http://a.cn"}, {21, "http://b.cn/x"}}},
        {"ftp://a.cn httpx://b.cn", {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        TQRichTextRuns runs;
        // The address pass only marks ranges and returns the text unchanged, so it can run after
        // the emoji pass without moving that pass's runs.
        EXPECT_EQ(TQRichTextURLRun::analyzeText_runsArray(text, runs), text);
        ASSERT_EQ(runs.size(), expected.size());
        for (std::size_t index = 0; index < runs.size(); ++index) {
            EXPECT_EQ(runs[index]->type, TQRichTextBaseRun::URL);
            EXPECT_EQ(runs[index]->range.location, expected[index].location);
            EXPECT_EQ(runs[index]->range.length, ui::utf16::length(expected[index].originalText));
            EXPECT_EQ(runs[index]->originalText, expected[index].originalText);
            EXPECT_TRUE(runs[index]->isResponseTouch);
        }
    }
}

TEST_F(TQRichTextViewTest, AnalysisPlacesAddressesInTheTextAfterTheEmojiPass) {
    auto label = ui::make<TQRichTextView>(ui::Rect{0, 0, 300, 100});
    // The font is set before the analysis because the runs take it over as their original font,
    // which the loop below checks.
    label->setFont(ui::Font::system(14));
    EXPECT_EQ(label->analyzeText("[57][smile]看 http://a.cn/x"), "  看 http://a.cn/x");
    const auto& runs = label->richTextRunsArray();
    ASSERT_EQ(runs.size(), 3u);
    // The two names have become two spaces, followed by one character and a space, so the address
    // starts at 4; it is 13 units long. Emoji runs come first in the array, which makes the
    // address the third.
    EXPECT_EQ(runs[2]->range, (ui::TextRange{4, 13}));
    for (const auto& run : runs) {
        EXPECT_EQ(run->originalFont, ui::Font::system(14));
    }
    EXPECT_EQ(label->textAnalyzed(), "  看 http://a.cn/x");
}

// Recorded touches of the label's delegate.
class RunTouches : public TQRichTextViewDelegate {
  public:
    void richTextView_touchBeginRun(TQRichTextView&, const std::shared_ptr<TQRichTextBaseRun>& run) override {
        // Keeps the pointer itself, so a test can check that a touch began and ended on the very
        // same run.
        began.push_back(run);
    }
    void richTextView_touchEndRun(TQRichTextView&, const std::shared_ptr<TQRichTextBaseRun>& run) override {
        ended.push_back(run);
    }
    std::vector<std::shared_ptr<TQRichTextBaseRun>> began;
    std::vector<std::shared_ptr<TQRichTextBaseRun>> ended;
};

ui::Point centerOf(const ui::Rect& rect) {
    return rect.center();
}

TEST_F(TQRichTextViewTest, DrawingPutsPicturesOverTheirSpacesAndColoursAddresses) {
    auto label = ui::make<TQRichTextView>(ui::Rect{0, 0, 300, 100});
    label->setText("hello[57]world http://a.cn");
    label->layoutIfNeeded();

    const auto& drawing = label->drawing();
    ASSERT_EQ(drawing.pictures.size(), 1u);
    // The picture stands right after "hello" in 12-point letters; its room is (11.4 + 3) x 1.1 on the first
    // baseline at 11.9.
    EXPECT_NEAR(drawing.pictures[0].rect.x(), ui::TextMetrics::singleLineWidth("hello", ui::Font::system(12)),
                1e-9);
    // (11.4 + 3) x 1.1 = 15.84.
    EXPECT_NEAR(drawing.pictures[0].rect.width(), 15.84, 1e-9);
    // The picture rises 11.4 x 1.1 = 12.54 above the baseline, so on the first line its top lies
    // at -0.64, slightly above the view.
    EXPECT_NEAR(drawing.pictures[0].rect.y(), 11.9 - 12.54, 1e-9);
    EXPECT_EQ(drawing.pictures[0].image->name(), "[57]");

    // After the emoji pass the text reads "hello world " before the address, 5 + 1 + 5 + 1 = 12
    // units, so 12 is the address's first letter.
    const auto address = drawing.text.attributesAt(12);
    EXPECT_EQ(address.foregroundColor, ui::Color::blue());
    EXPECT_TRUE(address.underline);
    EXPECT_EQ(drawing.text.attributesAt(0).foregroundColor, ui::Color::black());
    EXPECT_FALSE(drawing.text.attributesAt(0).underline);
    // Of the two runs only the address gets a rectangle; the picture is left out and therefore
    // cannot be touched.
    ASSERT_EQ(label->richTextRunRectDic().size(), 1u);
    EXPECT_EQ(label->richTextRunRectDic()[0].run->originalText, "http://a.cn");
}

TEST_F(TQRichTextViewTest, APictureThatWouldStandPastTheEdgeBeginsTheNextLine) {
    // Nine letters fill about 56 of the 60 points; the picture after them does not fit.
    auto label = ui::make<TQRichTextView>(ui::Rect{0, 0, 60, 100});
    label->setText("abcdefghi[57]z");
    label->layoutIfNeeded();

    const auto& drawing = label->drawing();
    ASSERT_EQ(drawing.lines.size(), 2u);
    // The first line ends before the picture's space, so it holds just the nine letters, and the
    // picture and the "z" follow on the second.
    EXPECT_EQ(drawing.lines[0].endGlyph - drawing.lines[0].firstGlyph, 9u);
    ASSERT_EQ(drawing.pictures.size(), 1u);
    // First baseline, plus a line height of 11.4 + 3 = 14.4, plus 1.5 between lines: 27.8. The
    // picture's top is then 27.8 - 12.54 = 15.26.
    const double secondBaseline = 11.9 + 14.4 + 1.5;
    EXPECT_NEAR(drawing.pictures[0].rect.x(), 0, 1e-9);
    EXPECT_NEAR(drawing.pictures[0].rect.y(), secondBaseline - 12.54, 1e-9);
    EXPECT_NEAR(drawing.lines[1].origin.y, secondBaseline, 1e-9);
}

TEST_F(TQRichTextViewTest, AnAddressBrokenOverLinesIsTouchableOnEachOfThem) {
    auto label = ui::make<TQRichTextView>(ui::Rect{0, 0, 60, 200});
    const auto touches = std::make_shared<RunTouches>();
    label->setDelegage(touches);
    label->setText("go http://a.cn/abcdefghij");
    label->layoutIfNeeded();

    const auto& places = label->richTextRunRectDic();
    // How many lines the address needs depends on the letter widths, so the test asks for at least
    // two pieces, not for an exact number.
    ASSERT_GE(places.size(), 2u);
    for (const auto& place : places) {
        // There is one rectangle per line, but they share a single run object, so a touch on any
        // piece reports the whole address.
        EXPECT_EQ(place.run, places.front().run);
        EXPECT_LE(place.rect.maxX(), 60 + 1e-9);
    }
    EXPECT_GT(places.back().rect.y(), places.front().rect.y());

    // Touches the last piece, because a lookup that knew only the first line would pass with the
    // first one.
    label->touchesBegan_withEvent(centerOf(places.back().rect));
    label->touchesEnded_withEvent(centerOf(places.back().rect));
    ASSERT_EQ(touches->began.size(), 1u);
    ASSERT_EQ(touches->ended.size(), 1u);
    EXPECT_EQ(touches->began[0]->originalText, "http://a.cn/abcdefghij");
    EXPECT_EQ(touches->ended[0], touches->began[0]);
}

TEST_F(TQRichTextViewTest, TouchesOnPicturesOrPlainTextReportNothing) {
    auto label = ui::make<TQRichTextView>(ui::Rect{0, 0, 300, 100});
    const auto touches = std::make_shared<RunTouches>();
    label->setDelegage(touches);
    label->setText("[57] plain text");
    label->layoutIfNeeded();

    ASSERT_EQ(label->drawing().pictures.size(), 1u);
    // The picture was drawn, yet no rectangle was stored, so neither the touch on it nor the one
    // ending on plain text can find a run.
    EXPECT_TRUE(label->richTextRunRectDic().empty());
    label->touchesBegan_withEvent(centerOf(label->drawing().pictures[0].rect));
    label->touchesEnded_withEvent({60, 8});
    EXPECT_TRUE(touches->began.empty());
    EXPECT_TRUE(touches->ended.empty());
}

TEST_F(TQRichTextViewTest, TheNameBeforeTheFirstColonTakesTheNameColour) {
    auto label = ui::make<TQRichTextView>(ui::Rect{0, 0, 300, 100});
    label->setTextColor(ui::Color::darkGray());
    // Without this switch the part before a colon is not treated as a name.
    label->setBShowName(true);
    label->setText("张三:回复:好");
    label->layoutIfNeeded();
    const auto& text = label->drawing().text;
    EXPECT_EQ(text.attributesAt(0).foregroundColor, TQRichTextView::nameColor());
    EXPECT_EQ(text.attributesAt(1).foregroundColor, TQRichTextView::nameColor());
    // Index 2 is the first colon, which already has the normal colour. Index 4 lies between the
    // two colons and shows that the second one does not extend the name.
    EXPECT_EQ(text.attributesAt(2).foregroundColor, ui::Color::darkGray());
    EXPECT_EQ(text.attributesAt(4).foregroundColor, ui::Color::darkGray());

    // A colon at the very start leaves an empty name, so nothing takes the name colour.
    label->setText(":开头");
    label->layoutIfNeeded();
    EXPECT_EQ(label->drawing().text.attributesAt(1).foregroundColor, ui::Color::darkGray());
}

TEST_F(TQRichTextViewTest, EveryChangeRedrawsAndAnEmptyTextDrawsNothing) {
    auto label = ui::make<TQRichTextView>(ui::Rect{0, 0, 300, 100});
    label->setText("see http://a.cn");
    label->layoutIfNeeded();
    EXPECT_EQ(label->richTextRunRectDic().size(), 1u);

    label->setText("");
    // Setting the text only marks the label; the old drawing is replaced in the layout pass, which
    // also clears the mark.
    EXPECT_TRUE(label->needsDisplay());
    label->layoutIfNeeded();
    EXPECT_FALSE(label->needsDisplay());
    EXPECT_TRUE(label->drawing().lines.empty());
    EXPECT_TRUE(label->richTextRunRectDic().empty());
    // Lines, rectangles and runs must all be emptied, or a touch could still hit the address of
    // the previous text.
    EXPECT_TRUE(label->richTextRunsArray().empty());
}

TEST_F(TQRichTextViewTest, ALineWithoutRoomForOneCharacterEndsTheDrawing) {
    // The picture needs 15.84 points and the view has 10, so moving it to a fresh line would never
    // make room. Layout has to give up at that point instead of breaking lines without end.
    auto label = ui::make<TQRichTextView>(ui::Rect{0, 0, 10, 100});
    label->setText("ab[57]cd");
    label->layoutIfNeeded();
    // "a" fits and the picture never does: drawing stops at its line.
    ASSERT_EQ(label->drawing().lines.size(), 2u);
    EXPECT_TRUE(label->drawing().pictures.empty());
}

class CellTouches : public labelInHomeworkCellDelegate {
  public:
    void labelInHomeworkCellTouchedCallback() override { ++touched; }
    int touched = 0;
};

TEST_F(TQRichTextViewTest, TheCellLabelConvertsCodesAndReportsAnyTouchAsOne) {
    auto label = ui::make<labelInHomeworkCell>(ui::Rect{0, 0, 300, 100});
    const auto cellTouches = std::make_shared<CellTouches>();
    const auto runTouches = std::make_shared<RunTouches>();
    label->setM_delegate(cellTouches);
    label->setDelegage(runTouches);

    // Codes in round or square brackets become picture names, while an unknown code stays as
    // written. The true argument turns on the name colour.
    EXPECT_EQ(label->analyze_showComment("老师:(#微笑)谢谢[#谢谢](#微笑)[#未知] http://a.cn", true),
              "老师:[smile]谢谢[66][smile][#未知] http://a.cn");
    EXPECT_TRUE(label->bShowName());
    label->layoutIfNeeded();
    // Three pictures and one address; the unknown code adds no run.
    EXPECT_EQ(label->richTextRunsArray().size(), 4u);
    ASSERT_EQ(label->richTextRunRectDic().size(), 1u);

    const ui::Point onAddress = centerOf(label->richTextRunRectDic()[0].rect);
    label->touchesBegan_withEvent(onAddress);
    label->touchesEnded_withEvent(onAddress);
    // By default the label claims the start of a touch, even on an address, and reports it once to
    // its own delegate. The run delegate therefore misses the beginning but still hears the end.
    EXPECT_EQ(cellTouches->touched, 1);
    EXPECT_TRUE(runTouches->began.empty());
    EXPECT_EQ(runTouches->ended.size(), 1u);

    label->analyze("(#大哭)");
    EXPECT_EQ(label->text(), "[cry]");
    // This call takes no flag, and the name colour is still on after it.
    EXPECT_TRUE(label->bShowName());
}

TEST_F(TQRichTextViewTest, EachCodeGivesWayToItsOwnPictureOnce) {
    // A server's table may name a picture in the form of another code; that name stays as written.
    InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(
        nlohmann::ordered_json{{"(#微笑)", "[smile]"}, {"(#甲)", "(#乙)"}, {"(#乙)", "[yi]"}});
    // The text is converted in a single pass and output is not scanned again: the first code of
    // the fourth case yields the form of the second, which stays, while the second code itself
    // becomes "[yi]". An unclosed or empty code is copied as it is, and a code inside another
    // opening is still found. Bytes that are not valid UTF-8 pass through unchanged. "[#谢谢]" is
    // converted although the table set here does not list it.
    const struct {
        std::string text;
        std::string converted;
    } cases[] = {
        {"(#微笑)好(#微笑)[#未知][#谢谢]", "[smile]好[smile][#未知][66]"},
        {"#1 (#) [#] (#微笑", "#1 (#) [#] (#微笑"},
        {"(#(#微笑))", "(#[smile])"},
        {"(#甲)(#乙)", "(#乙)[yi]"},
        {"\xff(#微笑)\xfe", "\xff[smile]\xfe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(labelInHomeworkCell::convertEmojiCodes(c.text), c.converted);
    }
}

TEST_F(TQRichTextViewTest, ACellLabelCanLeaveTouchesOnAddressesToTheAddresses) {
    auto label = ui::make<labelInHomeworkCell>(ui::Rect{0, 0, 300, 100});
    const auto cellTouches = std::make_shared<CellTouches>();
    const auto runTouches = std::make_shared<RunTouches>();
    label->setM_delegate(cellTouches);
    // Changes who gets a touch on an address, but only while a run delegate is set, as the two
    // halves of this test show.
    label->setLinksTakeTheirTouches(true);
    label->analyze("看 http://a.cn 吧");
    label->layoutIfNeeded();
    ASSERT_EQ(label->richTextRunRectDic().size(), 1u);
    const ui::Point onAddress = centerOf(label->richTextRunRectDic()[0].rect);

    // Nobody listens to the addresses: the touch is the label's.
    label->touchesBegan_withEvent(onAddress);
    EXPECT_EQ(cellTouches->touched, 1);

    label->setDelegage(runTouches);
    label->touchesBegan_withEvent(onAddress);
    label->touchesEnded_withEvent(onAddress);
    // Still 1 from the touch made before the run delegate was set: this touch went to the address,
    // both its beginning and its end.
    EXPECT_EQ(cellTouches->touched, 1);
    ASSERT_EQ(runTouches->began.size(), 1u);
    ASSERT_EQ(runTouches->ended.size(), 1u);
    EXPECT_EQ(runTouches->ended[0]->originalText, "http://a.cn");

    // One point from the left edge lies on the character before the address, at the same height,
    // so this touch belongs to the label again.
    label->touchesBegan_withEvent({1, onAddress.y});
    label->touchesEnded_withEvent({1, onAddress.y});
    EXPECT_EQ(cellTouches->touched, 2);
    EXPECT_EQ(runTouches->ended.size(), 1u);
}

}  // namespace
}  // namespace lumesca
