/*
 * Tests small widgets one after another: a floating picture, a search bar, an underlined tab
 * button, a length-limited editor, a comment bar, a running label and an underlined label. The
 * fixture owns one screen and a driver that taps and types on it, so a widget has to be put on
 * that screen with show before the driver can reach it. Small listener classes record what the
 * widgets report, and the tests compare those records in order. Frames and sizes are checked as
 * exact numbers that follow from the frame given to the widget.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/InputContentInChatViewManger.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Utf16Text.h"
#include "platform/ui/ViewController.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/ActiveSearchBar.h"
#include "widgets/CommentInputView.h"
#include "widgets/FloatView.h"
#include "widgets/LampText.h"
#include "widgets/STTextView.h"
#include "widgets/UnderLineLabel.h"
#include "widgets/UnderlineButton.h"

namespace lumesca {
namespace {

class SmallControlsTest : public test::UiFixture {
  protected:
    // Puts a view on the screen, where a person can reach it.
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> view) {
        screen->view()->addSubview(view);
        return view;
    }

    // Must stay declared before the driver: members are initialised in declaration order, and the
    // driver is built from this pointer.
    std::shared_ptr<ui::ViewController> screen = ui::make<ui::ViewController>();
    test::UiDriver driver{screen};
};

// ---- FloatView ----

class FloatViewListener : public FloatViewDelegate {
  public:
    void btnCloseClicked() override { events.push_back("close"); }
    void viewClicked() override { events.push_back("picture"); }
    // One list for both buttons, so a test can check the order of the calls as well as their
    // number.
    std::vector<std::string> events;
};

TEST_F(SmallControlsTest, TheFloatingPictureHasItsCloseButtonTopRightAndFollowsADragAnywhere) {
    const auto floating = show(FloatView::initWithFrame_withImgName_withIconWidth_withIconImg(
        {291.5, 64, 83.5, 84}, "yaohongbao@2x", 16, "closeicon2@2x"));
    // The icon width of 16 divides the frame: the close button starts at 83.5 - 16 = 67.5, and the
    // picture takes what is left below and beside it, 67.5 wide and 84 - 16 = 68 high.
    EXPECT_EQ(floating->closeButton()->frame(), (ui::Rect{67.5, 0, 16, 16}));
    // The image keeps its name without the "@2x" ending.
    EXPECT_EQ(floating->closeButton()->currentImage()->name(), "closeicon2");
    EXPECT_EQ(floating->pictureButton()->frame(), (ui::Rect{0, 16, 67.5, 68}));
    EXPECT_EQ(floating->pictureButton()->currentImage()->name(), "yaohongbao");

    auto pan = std::dynamic_pointer_cast<ui::PanGestureRecognizer>(floating->gestureRecognizers().at(0));
    ASSERT_TRUE(pan);
    pan->simulatePanBegan({40, 40});
    pan->simulatePanMoved({30, -20});
    EXPECT_EQ(floating->frame(), (ui::Rect{321.5, 44, 83.5, 84})) << "past the screen's right edge too";
    // The translation counts from where the drag began, not from the last move: x is 291.5 - 400 =
    // -108.5 and y is 64 - 200 = -136. Added to the previous position, x would be -78.5. Nothing
    // holds the view inside the screen.
    pan->simulatePanMoved({-400, -200});
    pan->simulatePanEnded();
    EXPECT_EQ(floating->frame(), (ui::Rect{-108.5, -136, 83.5, 84}));
}

TEST_F(SmallControlsTest, TheFloatingPicturesButtonsTellTheDelegateAndClosingRemovesIt) {
    // The second pass leaves the delegate unset: both taps must still work, and the unattached
    // listener must hear nothing.
    for (const bool withListener : {true, false}) {
        const auto floating = show(FloatView::initWithFrame_withImgName_withIconWidth_withIconImg(
            {100, 100, 83.5, 84}, "p", 16, "c"));
        const auto listener = std::make_shared<FloatViewListener>();
        if (withListener) {
            floating->delegate = listener;
        }
        // The picture is tapped first because the close button takes the view off the screen,
        // where the driver could no longer reach it.
        ASSERT_TRUE(driver.tap(floating->pictureButton()));
        ASSERT_TRUE(driver.tap(floating->closeButton()));
        EXPECT_EQ(floating->superview(), nullptr) << "closed also without a listener";
        const std::vector<std::string> heard =
            withListener ? std::vector<std::string>{"picture", "close"} : std::vector<std::string>{};
        EXPECT_EQ(listener->events, heard);
    }
}

// ---- ActiveSearchBar ----

class ActiveSearchUpdater : public ActiveSearchResultsUpdating {
  public:
    void updateSearchResultsForActiveSearchText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

TEST_F(SmallControlsTest, TheSearchBarReportsEveryTextAndCancelClearsIt) {
    const auto bar = show(ActiveSearchBar::initWithFrame({0, 64, 375, 44}));
    const auto updater = std::make_shared<ActiveSearchUpdater>();
    bar->searchResultsUpdater = updater;
    // Setting the text from code reports nothing, although the updater is already attached: the
    // list checked below holds this text once, from the start of editing.
    bar->setText("数学");
    EXPECT_EQ(bar->searchField()->returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_FALSE(bar->showsCancelButton());

    ASSERT_TRUE(driver.type(bar->searchField(), "课"));
    EXPECT_TRUE(bar->active);
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_EQ(updater->texts, (std::vector<std::string>{"数学", "数学课"}))
        << "the text at the start, then each change";

    // Cancel does more than hide itself: it empties the field, ends the editing and reports the
    // empty text, so the results can be reset as well.
    ASSERT_TRUE(driver.tap(bar->cancelButton()));
    EXPECT_FALSE(bar->active);
    EXPECT_FALSE(bar->showsCancelButton());
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(bar->searchField()->isFirstResponder());
    EXPECT_EQ(updater->texts.back(), "");
}

// ---- UnderlineButton ----

TEST_F(SmallControlsTest, ATabButtonShowsItsUnderlineInTheChosenColourOnlyWhenChosen) {
    const auto tab = UnderlineButton::initWithFrame_buttonName({0, 0, 100, 44}, "收件箱");
    // The underline takes the bottom 4 of the 44 points and the title the 40 above it. The line is
    // inset by 10 on each side, hence 80 wide.
    EXPECT_EQ(tab->titleNameLabel()->frame(), (ui::Rect{0, 0, 100, 40}));
    EXPECT_EQ(tab->titleNameLabel()->font(), ui::Font::boldSystem(16));
    EXPECT_EQ(tab->underlineImage()->frame(), (ui::Rect{10, 40, 80, 4}));
    const ui::Color chosen = ui::Color::hex("#63CEF6");
    // The true pass comes first, so the false pass shows that the colours and the selected state
    // are really taken back.
    for (const bool show : {true, false}) {
        tab->setIsShowUnderLine(show);
        EXPECT_EQ(tab->isSelected(), show);
        EXPECT_EQ(tab->underlineImage()->backgroundColor(), show ? chosen : ui::Color::clear());
        EXPECT_EQ(tab->titleNameLabel()->textColor(), show ? chosen : ui::Color::black());
    }
}

// ---- STTextView ----

class STTextViewAnswers : public STTextViewDelegate {
  public:
    std::optional<bool> textViewShouldChangeText(ui::TextView&, ui::TextRange, const std::string&) override {
        return answer;
    }
    // Starts without a value, so the delegate gives no verdict until a test sets one to true or
    // false.
    std::optional<bool> answer;
};

TEST_F(SmallControlsTest, TheEditorKeepsItsLengthLimitAsPastesAndTypingGo) {
    struct Case {
        std::int64_t maxLength;
        std::string before;
        std::string paste;
        std::string after;
    };
    // Ten Chinese characters and five letters make 15 UTF-16 units, which leaves room for 5 more
    // under the limit of 20. A longer paste is cut to its first five units, a full text takes
    // nothing, and -1 stands for no limit, giving 15 + 40 = 55 units.
    const std::string fifteen = "一二三四五六七八九十abcde";
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const std::vector<Case> cases{
        {20, fifteen, "xyz", fifteen + "xyz"},
        {20, fifteen, twenty, fifteen + "ABCDE"},
        {20, fifteen, "0123456789", fifteen + "01234"},
        {-1, fifteen, twenty + twenty, fifteen + twenty + twenty},
        {20, twenty, "x", twenty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paste);
        const auto editor = show(ui::make<STTextView>(ui::Rect{0, 100, 300, 120}));
        int changes = 0;
        editor->setTextDidChangeBlock([&changes](ui::TextView&) { ++changes; });
        editor->setMaxLength(c.maxLength);
        editor->setText(c.before);
        // A zero-length range at the end makes this an insertion. The position is given in UTF-16
        // units, not in bytes of the UTF-8 string.
        editor->textView()->replace({ui::utf16::length(c.before), 0}, c.paste);
        EXPECT_EQ(editor->text(), c.after);
        // The callback is attached before setText, so setting the text and pasting into it
        // together give one call, also when the limit leaves the text as it was.
        EXPECT_EQ(changes, 1);
    }

    const auto editor = show(ui::make<STTextView>(ui::Rect{0, 100, 300, 120}));
    editor->setMaxLength(20);
    // With 19 units in place only the "x" of "xy" still fits.
    editor->setText(twenty.substr(0, 19) + "");
    ASSERT_TRUE(driver.type(editor->textView(), "xy"));
    EXPECT_EQ(ui::utf16::length(editor->text()), 20u) << "typing past the limit is cut back";
}

TEST_F(SmallControlsTest, TheEditorsPlaceholderShowsOnlyWhileEmptyAndItsDelegateMayDecide) {
    const auto editor = show(ui::make<STTextView>(ui::Rect{0, 100, 300, 120}));
    editor->setPlaceholder("说点什么");
    EXPECT_EQ(editor->placeholderTextView()->text(), "说点什么");
    EXPECT_EQ(editor->textView()->contentInset().bottom, 5);
    ASSERT_TRUE(driver.type(editor->textView(), "好"));
    // The placeholder is taken away by emptying its text, not by hiding the view, so checks on it
    // have to read the text.
    EXPECT_EQ(editor->placeholderTextView()->text(), "");
    editor->setText("");
    EXPECT_EQ(editor->placeholderTextView()->text(), "说点什么");
    editor->setFont(ui::Font::system(17));
    // A font set on the editor also reaches the placeholder, so the hint matches what will be
    // typed.
    EXPECT_EQ(editor->placeholderTextView()->font(), ui::Font::system(17));

    const auto answers = std::make_shared<STTextViewAnswers>();
    editor->setDelegate(answers);
    // A limit of 1 separates the two rules: the delegate's no stops the change before it happens,
    // while its yes admits 13 characters that are then cut to the first.
    editor->setMaxLength(1);
    answers->answer = false;
    EXPECT_FALSE(editor->textView()->replace({0, 0}, "a"));
    answers->answer = true;
    EXPECT_TRUE(editor->textView()->replace({0, 0}, "一二三四五六七八九十一二三"));
    EXPECT_EQ(editor->text(), "一") << "the delegate let it in; the limit still cuts after the change";
}

// ---- CommentInputView ----

class CommentInputListener : public CommentInputViewDelegate {
  public:
    bool uploadComment(const std::string& text) override {
        comments.push_back(text);
        return true;
    }
    std::vector<std::string> comments;
};

TEST_F(SmallControlsTest, TheCommentBarSendsTheFinalTextWithoutBlanksAtTheEnds) {
    const auto bar = show(ui::make<CommentInputView>(ui::Rect{0, 600, 375, 63}));
    // Margins and the gap are 10 points: the field ends at 80 + 235 = 315, the button runs from
    // 325 to 365 in a bar 375 wide, and the field's height is 63 - 20 = 43.
    EXPECT_EQ(bar->m_comment()->frame(), (ui::Rect{80, 10, 235, 43}));
    EXPECT_EQ(bar->send_btn()->frame(), (ui::Rect{325, 10, 40, 40}));
    EXPECT_EQ(bar->send_btn()->currentTitle(), "发送");
    EXPECT_EQ(bar->send_btn()->currentTitleColor(), ui::Color::rgb(53, 195, 169));
    const auto listener = std::make_shared<CommentInputListener>();
    bar->m_delegate = listener;

    // The button sends the text held by this shared manager, not what stands in the field. As the
    // manager is one object for the whole process, it is cleared before use and again after the
    // tap, so no text passes from one test to another.
    auto& manager = InputContentInChatViewManger::sharedInstance();
    manager.clearInputConten();
    // Spaces lead and a space with a line break trails; both ends must be trimmed before the
    // delegate gets the text.
    manager.setCurrentWordContent("  写得真好 \n");
    ASSERT_TRUE(driver.tap(bar->send_btn()));
    manager.clearInputConten();
    EXPECT_EQ(listener->comments, std::vector<std::string>{"写得真好"});

    bar->setInputText("草稿");
    EXPECT_EQ(bar->m_comment()->text(), "草稿");
}

// ---- LampText and UnderLineLabel ----

TEST_F(SmallControlsTest, OnlyALabelWiderThanItsMotionWidthRunsAcrossTheScreen) {
    const auto narrow = show(ui::make<LampText>(ui::Rect{0, 0, 150, 20}));
    narrow->layoutIfNeeded();
    EXPECT_FALSE(narrow->motion());

    const auto wide = show(ui::make<LampText>(ui::Rect{0, 0, 480, 20}));
    wide->layoutIfNeeded();
    ASSERT_TRUE(wide->motion());
    // The label starts at 320 and ends at minus its own width, -480, where its last letter has
    // left on the left side. The huge repeat count makes it run on practically without end,
    // starting over each time instead of turning back.
    EXPECT_EQ(wide->motion()->fromValue, 320);
    EXPECT_EQ(wide->motion()->toValue, -480);
    EXPECT_DOUBLE_EQ(wide->motion()->duration, 12.0);
    EXPECT_FALSE(wide->motion()->autoreverses);
    EXPECT_GT(wide->motion()->repeatCount, 1e18);
}

TEST_F(SmallControlsTest, AnUnderlinedLabelHighlightsWhilePressedAndRunsItsActionOnRelease) {
    const auto label = show(ui::make<UnderLineLabel>(ui::Rect{20, 100, 100, 20}));
    label->setText_andCenter("查看详情", {187.5, 120});
    EXPECT_EQ(label->center(), (ui::Point{187.5, 120}));
    EXPECT_LE(label->frame().width(), 200);
    // Eighty wide letters need more than the cap, so the width stops at exactly 200; the short
    // text above only has to stay within it.
    label->setText_andCenter(std::string(80, 'w'), {187.5, 120});
    EXPECT_EQ(label->frame().width(), 200) << "no wider than 200 points";

    label->highlightedColor = ui::Color::lightGray();
    label->setShouldUnderline(true);
    int pressed = 0;
    // The target is null because the callback carries the action itself.
    label->addTarget_action(nullptr, [&pressed](ui::Control&) { ++pressed; });
    label->layoutIfNeeded();
    label->actionView()->touchDown({5, 5});
    EXPECT_EQ(label->actionView()->backgroundColor(), ui::Color::lightGray());
    label->actionView()->touchUp({5, 5});
    EXPECT_EQ(label->actionView()->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace lumesca
