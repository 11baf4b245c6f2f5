/*
 * Checks an editable text view that mixes text with inline pictures, as a chat input bar uses it.
 * A recording delegate stands in for the bar: it notes each edit, paste and touch it is asked
 * about and answers with flags the test sets. The tests change text, selection or spacing and then
 * read back content, height, caret or focus. The expected numbers rest on an 18-point system font,
 * a view 200 points wide and insets of 5 at the side and 8 at the top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "platform/os/Pasteboard.h"
#include "platform/sdk/RichTextView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"

namespace sdk::test {
namespace {

// The chat input bar's side of the text view.
class InputBar : public RichTextViewDelegate {
  public:
    // The edit is noted before the answer is given, so a refused edit is listed too. The length of
    // the replaced range is not kept.
    bool shouldChangeText(ui::TextView&, ui::TextRange range, const std::string& replacement) override {
        edits.push_back({range.location, replacement});
        return acceptEdits;
    }
    bool richTextViewShouldPaste(RichTextView&, const std::string& text) override {
        pasted.push_back(text);
        return acceptPaste;
    }
    void richTextViewWasTouched(RichTextView& view) override {
        ++touches;
        // Read at the moment of the call, since the focus has changed by the time the test can
        // look.
        focusedWhenTouched = view.isFirstResponder();
    }

    std::vector<std::pair<std::size_t, std::string>> edits;
    std::vector<std::string> pasted;
    bool acceptEdits = true;
    bool acceptPaste = true;
    int touches = 0;
    bool focusedWhenTouched = false;
};

class RichTextViewTest : public SdkFixture {
  protected:
    void SetUp() override {
        SdkFixture::SetUp();
        text->setFont(ui::Font::system(18));
        text->setTextViewDelegate(bar);
        driver.window()->addSubview(text);
    }

    std::shared_ptr<RichTextView> text = ui::make<RichTextView>(ui::Rect{3, 12.5, 200, 20});
    std::shared_ptr<InputBar> bar = std::make_shared<InputBar>();
    lumesca::test::UiDriver driver;
};

TEST_F(RichTextViewTest, AnEmojiPictureStandsInlineAsOneSpaceCharacter) {
    text->setText("早上好");
    // A caret after the first character: the picture takes index 1 and the caret moves on to 2.
    text->setSelectedRange({1, 0});
    const auto smile = ui::Image::named("emoji_smile");
    ASSERT_TRUE(text->insertImage(smile, {18, 18}));
    EXPECT_EQ(text->text(), "早 上好");
    // Positions count characters, not bytes: the string is 10 bytes of UTF-8 but has length 4.
    EXPECT_EQ(text->attributedText().length(), 4u);
    EXPECT_EQ(text->imageAt(1), smile);
    EXPECT_EQ(text->imageAt(2), nullptr);
    EXPECT_EQ(text->selectedRange(), (ui::TextRange{2, 0}));
    EXPECT_EQ(bar->edits.back(), (std::pair<std::size_t, std::string>{1, " "}))
        << "the delegate is asked first";

    bar->acceptEdits = false;
    EXPECT_FALSE(text->insertImage(smile));
    EXPECT_EQ(text->attributedText().length(), 4u);
}

TEST_F(RichTextViewTest, TheFittingHeightGrowsByLinesAndTheirSpacing) {
    // Lines of 18-point text are 21.6 high; the text container adds 8 above and below.
    text->setText("a");
    // One line: 21.6 + 16 = 37.6, rounded up to 38.
    EXPECT_EQ(text->fittingHeight(), 38);
    // Ten wide characters fill the 190 points of a line.
    text->setText("今天的作业是背诵课文第三段并且写");
    EXPECT_EQ(text->fittingHeight(), 60) << "two lines";
    text->setLineSpacing(1);
    EXPECT_EQ(text->fittingHeight(), 61) << "one gap of one point between them";
    // The caret goes to the end so that the typed break opens a third line: 3 × 21.6 + 2 gaps + 16
    // = 82.8, rounded up to 83.
    text->setSelectedRange({text->attributedText().length(), 0});
    text->typeText("\ncc");
    EXPECT_EQ(text->fittingHeight(), 83) << "typed text keeps the spacing";
}

TEST_F(RichTextViewTest, TheCaretRectangleFollowsTheSelection) {
    // Compares with a small tolerance because the positions are sums of fractions; the label tells
    // which call failed.
    auto expectCaret = [this](ui::Point origin, const char* where) {
        const ui::Rect caret = text->caretRect();
        EXPECT_NEAR(caret.x(), origin.x, 1e-9) << where;
        EXPECT_NEAR(caret.y(), origin.y, 1e-9) << where;
        EXPECT_NEAR(caret.height(), 21.6, 1e-9) << where;
    };
    text->setLineSpacing(1);
    expectCaret({5, 8}, "empty: at the start");
    text->setText("ab\n");
    text->setSelectedRange({1, 0});
    expectCaret({5 + ui::TextMetrics::advance(U'a', ui::Font::system(18)), 8}, "between the letters");
    // Index 3 lies after both letters and the break, so the caret stands on a line that has no
    // characters yet, at y = 8 + 21.6 + 1 = 30.6.
    text->setSelectedRange({3, 0});
    expectCaret({5, 8 + 21.6 + 1}, "after a final break: on the next line");
}

TEST_F(RichTextViewTest, PastingAsksTheDelegate) {
    text->setText("作业");
    EXPECT_FALSE(text->paste()) << "nothing to paste";
    os::Pasteboard::general().setString("明天交");
    bar->acceptPaste = false;
    EXPECT_FALSE(text->paste());
    EXPECT_EQ(text->text(), "作业");
    bar->acceptPaste = true;
    EXPECT_TRUE(text->paste());
    EXPECT_EQ(text->text(), "作业明天交");
    // Two entries, one refused and one accepted: the first attempt, with an empty pasteboard,
    // never asked the delegate.
    EXPECT_EQ(bar->pasted, (std::vector<std::string>{"明天交", "明天交"}));
}

TEST_F(RichTextViewTest, ATouchDropsTheEmojiPanelAndPutsTheCaretWhereTouched) {
    text->setText("abcd");
    auto panel = ui::make<ui::View>(ui::Rect{0, 0, 375, 216});
    text->setInputView(panel);
    // Counting 9 points a letter, x = 24 is one point past the second letter, and y = 15 lies
    // within the first line, so the caret belongs at index 2.
    ASSERT_TRUE(text->touch({5 + 9 * 2 + 1, 15}));
    EXPECT_EQ(bar->touches, 1);
    EXPECT_FALSE(bar->focusedWhenTouched) << "the host hears of the touch before the text takes focus";
    EXPECT_TRUE(text->isFirstResponder());
    EXPECT_EQ(text->inputView(), nullptr) << "the system keyboard shows again";
    EXPECT_EQ(text->selectedRange(), (ui::TextRange{2, 0}));

    // Gives up focus first, so the tap also meets a view that is not being edited.
    text->resignFirstResponder();
    ASSERT_TRUE(driver.tap(text));
    EXPECT_EQ(bar->touches, 2);
    EXPECT_EQ(text->selectedRange(), (ui::TextRange{4, 0})) << "a plain tap puts the caret at the end";
}

}  // namespace
}  // namespace sdk::test
