/*
 * Drives text fields, text views and search bars as a user would, then checks the text, selection,
 * focus, delegate calls and keyboard notifications that follow. The fixture hosts inputs in one
 * screen, sends taps and keys through a driver bound to that screen, and logs keyboard
 * notifications in order of arrival with the payload of the newest. A test clears the log before a
 * step so that the next expectation covers that step alone. Small delegates cap, refuse or record
 * edits. Positions and lengths are counted in UTF-16 units, so an emoji moves the caret by two.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Utf16Text.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

// One code point above U+FFFF: four bytes in UTF-8 but two units in UTF-16, so a limit, a range or
// a caret that counts it moves by 2.
const std::string kSmile = "\xF0\x9F\x98\x80";

// Allows at most `limit` UTF-16 units, the way screens cap their inputs.
class Limit : public ui::TextFieldDelegate, public ui::TextViewDelegate {
  public:
    explicit Limit(std::size_t limit) : limit_(limit) {}
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& text) override {
        return fits(field.text(), range, text);
    }
    bool shouldChangeText(ui::TextView& view, ui::TextRange range, const std::string& text) override {
        // Recorded before the answer is worked out, so refused proposals are in the list too.
        asked.push_back(text);
        return fits(view.text(), range, text);
    }
    bool textFieldShouldReturn(ui::TextField&) override {
        ++returns;
        return false;
    }
    std::vector<std::string> asked;
    int returns = 0;

  private:
    bool fits(const std::string& current, ui::TextRange range, const std::string& text) const {
        // The length the text would have after the edit. With a limit of 6, "hello" and a range of
        // 2 units, "XXXX" gives 5 - 2 + 4 = 7 and is refused, while "EL" gives 5 and passes. The
        // arithmetic is unsigned, so the range must lie within the current text.
        return ui::utf16::length(current) - range.length + ui::utf16::length(text) <= limit_;
    }
    std::size_t limit_;
};

class TextInputTest : public lumesca::test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto& center = os::NotificationCenter::defaultCenter();
        for (const char* name : {ui::kKeyboardWillShowNotification, ui::kKeyboardWillHideNotification,
                                 ui::kKeyboardDidShowNotification, ui::kKeyboardDidHideNotification}) {
            // The callback writes into this fixture's members, and its token is kept beside them
            // for the length of the test.
            tokens.push_back(center.observe(name, [this](const os::Notification& note) {
                keyboard.push_back(note.name);
                // Overwritten by each of the four notifications, so a test has to read the payload
                // before the next one is posted.
                lastInfo = note.userInfo;
            }));
        }
    }
    std::shared_ptr<ui::ViewController> screen = ui::make<ui::ViewController>();
    // Members are initialised in the order they are declared, so the screen has to stay above the
    // driver that is built from it.
    lumesca::test::UiDriver driver{screen};
    std::vector<os::ObserverToken> tokens;
    std::vector<std::string> keyboard;
    nlohmann::json lastInfo;
};

TEST_F(TextInputTest, TypingGoesThroughTheDelegateKeyByKey) {
    auto field = ui::make<ui::TextField>(ui::Rect{10, 100, 200, 30});
    screen->view()->addSubview(field);
    auto limit = std::make_shared<Limit>(4);
    field->setDelegate(limit);
    int changes = 0;
    field->addAction(ui::ControlEvent::EditingChanged, [&](ui::Control&) { ++changes; });
    // With a limit of 4, "a" and "b" bring the length to 2 and the emoji to 4; "c" and "d" would
    // each make it 5 and are refused. The driver still reports success, because the field took the
    // keys even though its delegate turned two of them down.
    ASSERT_TRUE(driver.type(field, "ab" + kSmile + "cd"));
    EXPECT_EQ(field->text(), "ab" + kSmile);
    EXPECT_EQ(field->selectedRange(), (ui::TextRange{4, 0}));
    // One change for each accepted key: the emoji counts once although it adds two units, and the
    // two refused keys count for nothing.
    EXPECT_EQ(changes, 3);
    field->deleteBackward();
    EXPECT_EQ(field->text(), "ab");
    field->pressReturn();
    EXPECT_EQ(limit->returns, 1);
}

TEST_F(TextInputTest, FocusShowsTheKeyboardAndMovingFocusDoesNotHideItInBetween) {
    auto first = ui::make<ui::TextField>(ui::Rect{10, 100, 200, 30});
    auto second = ui::make<ui::TextField>(ui::Rect{10, 140, 200, 30});
    screen->view()->addSubview(first);
    screen->view()->addSubview(second);
    ASSERT_TRUE(driver.tap(first));
    EXPECT_TRUE(first->isEditing());
    // Only the "will" notification has been posted at this point; the "did" one arrives once the
    // clock has moved on by the animation's duration, further down.
    EXPECT_EQ(keyboard, std::vector<std::string>{ui::kKeyboardWillShowNotification});
    EXPECT_DOUBLE_EQ(lastInfo[ui::kKeyboardFrameEndKey]["height"].get<double>(),
                     ui::Keyboard::kStandardHeight);
    // The end frame stands on the bottom edge of a screen 667 points high, so its top is that
    // height less the keyboard's.
    EXPECT_DOUBLE_EQ(lastInfo[ui::kKeyboardFrameEndKey]["y"].get<double>(),
                     667 - ui::Keyboard::kStandardHeight);
    EXPECT_DOUBLE_EQ(lastInfo[ui::kKeyboardAnimationDurationKey].get<double>(),
                     ui::Keyboard::kAnimationDuration);
    advance(ui::Keyboard::kAnimationDuration);
    EXPECT_EQ(keyboard.back(), ui::kKeyboardDidShowNotification);

    keyboard.clear();
    ASSERT_TRUE(driver.tap(second));
    EXPECT_FALSE(first->isEditing());
    // Comparing the whole list, not just its last entry, is what proves that no hide was posted
    // while the focus passed from one field to the other.
    EXPECT_EQ(keyboard, std::vector<std::string>{ui::kKeyboardWillShowNotification});

    keyboard.clear();
    EXPECT_TRUE(screen->view()->endEditing(true));
    EXPECT_EQ(keyboard, std::vector<std::string>{ui::kKeyboardWillHideNotification});
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

// Holds on to the focus, as a composer that refuses to end editing while it has text.
class KeepsEditing : public ui::TextFieldDelegate, public ui::TextViewDelegate {
  public:
    bool textFieldShouldEndEditing(ui::TextField&) override { return false; }
    bool textViewShouldEndEditing(ui::TextView&) override { return false; }
};

// A composer's text being typed, then the photo album opened over the whole screen: the covered input gives
// up the focus and the keyboard goes down, even an input that would refuse to end editing; an input of the
// covering screen keeps it.
TEST_F(TextInputTest, AScreenPresentedOverTheWholeScreenTakesTheKeyboardFromTheCoveredInput) {
    const auto keeps = std::make_shared<KeepsEditing>();
    struct Case {
        const char* name;
        // Takes the parent as an argument so that one row can build the same kind of input twice,
        // first on the covered screen and then on the album over it.
        std::function<std::shared_ptr<ui::View>(ui::View& parent)> make;
    };
    const Case inputs[] = {
        {"a text field",
         [](ui::View& parent) {
             auto field = ui::make<ui::TextField>(ui::Rect{10, 100, 200, 30});
             parent.addSubview(field);
             return std::static_pointer_cast<ui::View>(field);
         }},
        {"a text view",
         [](ui::View& parent) {
             auto text = ui::make<ui::TextView>(ui::Rect{10, 100, 200, 60});
             parent.addSubview(text);
             return std::static_pointer_cast<ui::View>(text);
         }},
        {"a text field that will not end editing",
         [&keeps](ui::View& parent) {
             auto field = ui::make<ui::TextField>(ui::Rect{10, 100, 200, 30});
             // The field is handed a weak pointer, so the shared pointer at the top of the test is
             // what keeps the delegate alive through every row.
             field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(keeps));
             parent.addSubview(field);
             return std::static_pointer_cast<ui::View>(field);
         }},
        {"a text view that will not end editing",
         [&keeps](ui::View& parent) {
             auto text = ui::make<ui::TextView>(ui::Rect{10, 100, 200, 60});
             text->setTextViewDelegate(keeps);
             parent.addSubview(text);
             return std::static_pointer_cast<ui::View>(text);
         }},
    };
    for (const auto& row : inputs) {
        SCOPED_TRACE(row.name);
        const auto covered = row.make(*screen->view());
        ASSERT_TRUE(driver.type(covered, "作业"));
        ASSERT_TRUE(ui::Keyboard::shared().isVisible());
        // Typing has already posted a show; without this the hide expected below would not be
        // alone in the list.
        keyboard.clear();

        auto album = ui::make<ui::ViewController>();
        screen->presentViewController(album, false);
        EXPECT_FALSE(covered->isFirstResponder());
        EXPECT_FALSE(ui::Keyboard::shared().isVisible());
        EXPECT_EQ(keyboard, std::vector<std::string>{ui::kKeyboardWillHideNotification});
        EXPECT_FALSE(driver.type(covered, "x")) << "no key reaches the covered input";

        const auto own = row.make(*album->view());
        EXPECT_TRUE(driver.type(own, "图")) << "the covering screen's own input takes the keyboard";
        EXPECT_TRUE(ui::Keyboard::shared().isVisible());
        // Puts things back for the next row: the album's input gives up the focus, the album goes,
        // and the covered input leaves the screen, so the next row adds its own input to a screen
        // without the last one.
        album->view()->endEditing(true);
        album->dismissViewController(false);
        covered->removeFromSuperview();
    }
}

TEST_F(TextInputTest, AnInputOutsideAWindowCannotTakeTheKeyboard) {
    // Never added to a view, so it belongs to no window; the refusal must also leave the keyboard
    // log empty.
    auto loose = ui::make<ui::TextField>(ui::Rect{0, 0, 100, 30});
    EXPECT_FALSE(loose->becomeFirstResponder());
    EXPECT_TRUE(keyboard.empty());
}

TEST_F(TextInputTest, ARefusedTextViewEditKeepsTheTextAndTheSelection) {
    auto view = ui::make<ui::TextView>(ui::Rect{0, 100, 300, 100});
    screen->view()->addSubview(view);
    auto limit = std::make_shared<Limit>(6);
    view->setTextViewDelegate(limit);
    view->setText("hello");
    ASSERT_TRUE(view->focus());
    view->setSelectedRange({1, 2});
    // The selection {1, 2} covers "el". Four units in its place would make 5 - 2 + 4 = 7, over the
    // limit of 6, so the call returns false and changes nothing.
    EXPECT_FALSE(view->replace(view->selectedRange(), "XXXX"));
    EXPECT_EQ(view->text(), "hello");
    EXPECT_EQ(view->selectedRange(), (ui::TextRange{1, 2}));
    EXPECT_TRUE(view->replace(view->selectedRange(), "EL"));
    EXPECT_EQ(view->text(), "hELlo");
    // An accepted replacement leaves a caret behind the new text: start 1 plus 2 inserted units,
    // with nothing selected.
    EXPECT_EQ(view->selectedRange(), (ui::TextRange{3, 0}));
}

TEST_F(TextInputTest, DeletingBackwardRemovesAWholeSurrogatePair) {
    auto view = ui::make<ui::TextView>(ui::Rect{0, 100, 300, 100});
    screen->view()->addSubview(view);
    view->setText("a" + kSmile);
    view->focus();
    // The caret is at the end after the text is set, so one deletion has to take both units of the
    // emoji; taking one would leave half a pair behind.
    view->deleteBackward();
    EXPECT_EQ(view->text(), "a");
    view->setText("a" + kSmile + "b");
    view->setSelectedRange({2, 0});  // inside the pair: moves to its start
    EXPECT_EQ(view->selectedRange(), (ui::TextRange{1, 0}));
}

TEST_F(TextInputTest, MarkedTextIsReplacedWhileComposingAndKeptWhenAccepted) {
    auto view = ui::make<ui::TextView>(ui::Rect{0, 100, 300, 100});
    screen->view()->addSubview(view);
    auto limit = std::make_shared<Limit>(100);
    view->setTextViewDelegate(limit);
    view->setText("我");
    view->focus();
    // Each call replaces the marked text of the call before, so "n" becomes "ni" and not "nni".
    // The range passed along puts the caret behind the letters composed so far.
    EXPECT_TRUE(view->setMarkedText("n", {1, 0}));
    EXPECT_TRUE(view->setMarkedText("ni", {2, 0}));
    EXPECT_EQ(view->text(), "我ni");
    // "我" is one unit, so the composition starts at 1 and its two letters give it length 2.
    EXPECT_EQ(view->markedTextRange(), (ui::TextRange{1, 2}));
    view->typeText("你");  // choosing the character replaces the composition
    EXPECT_EQ(view->text(), "我你");
    EXPECT_FALSE(view->markedTextRange().has_value());
    // The limit of 100 never refuses here; the delegate serves as a recorder, showing that each
    // step of the composition is put to it, and the final character too.
    EXPECT_EQ(limit->asked, (std::vector<std::string>{"n", "ni", "你"}));
}

TEST_F(TextInputTest, SwappingTheInputViewShowsTheKeyboardAgainWithItsHeight) {
    auto view = ui::make<ui::TextView>(ui::Rect{0, 100, 300, 100});
    screen->view()->addSubview(view);
    view->focus();
    view->setInputView(ui::make<ui::View>(ui::Rect{0, 0, 375, 180}));
    // The view already has the focus, so the new input view is brought in by this reload. The
    // notification then runs from the standard height to the 180 points of the new view.
    view->reloadInputViews();
    EXPECT_EQ(keyboard.back(), ui::kKeyboardWillShowNotification);
    EXPECT_DOUBLE_EQ(lastInfo[ui::kKeyboardFrameBeginKey]["height"].get<double>(),
                     ui::Keyboard::kStandardHeight);
    EXPECT_DOUBLE_EQ(lastInfo[ui::kKeyboardFrameEndKey]["height"].get<double>(), 180);
    ui::Keyboard::shared().setPrimaryLanguage("emoji");
    EXPECT_EQ(view->textInputPrimaryLanguage(), "emoji");
}

TEST_F(TextInputTest, TextViewsGrowTheirContentWithTheText) {
    auto view = ui::make<ui::TextView>(ui::Rect{0, 100, 200, 40});
    const double empty = view->sizeThatFits({200, 0}).height;
    // One unbroken word with no space to wrap at, so the text can only grow taller by breaking
    // inside the word.
    view->setText(std::string(300, 'w'));
    EXPECT_GT(view->sizeThatFits({200, 0}).height, empty * 5);
    EXPECT_DOUBLE_EQ(view->contentSize().height, view->sizeThatFits({200, 0}).height);
}

TEST_F(TextInputTest, ATextViewFollowsTheLineBeingTypedAndFitsAShorterText) {
    auto view = ui::make<ui::TextView>(ui::Rect{0, 100, 200, 60});
    view->setFont(ui::Font::system(14));
    screen->view()->addSubview(view);
    ASSERT_TRUE(view->focus());
    for (int line = 0; line < 8; ++line) {
        view->typeText("第" + std::to_string(line) + "行");
        view->pressReturn();
    }
    view->typeText("最后一行");
    // Makes sure that the nine lines overflow the 60-point view. If they all fitted, the largest
    // offset would be 0 and the next check would pass without any scrolling.
    ASSERT_GT(view->maximumContentOffset().y, 0);
    EXPECT_NEAR(view->contentOffset().y, view->maximumContentOffset().y, 1) << "the last line is in view";

    view->setSelectedRange({0, 0});
    view->typeText("开头");
    EXPECT_DOUBLE_EQ(view->contentOffset().y, 0) << "back up to the first line";

    // Scrolls to the end first, so that the shorter text finds an offset that it has no room for
    // and that must fall back to 0.
    view->setContentOffset(view->maximumContentOffset());
    view->setText("短");
    EXPECT_DOUBLE_EQ(view->contentOffset().y, 0) << "no room left scrolled past a shorter text";
}

class Searcher : public ui::SearchBarDelegate {
  public:
    void textDidChange(ui::SearchBar&, const std::string& text) override { changes.push_back(text); }
    // The search text is read from the bar at the moment of the click, as the callback does not
    // carry it.
    void searchButtonClicked(ui::SearchBar& bar) override { searched = bar.text(); }
    void cancelButtonClicked(ui::SearchBar&) override { ++cancels; }
    std::vector<std::string> changes;
    std::string searched;
    int cancels = 0;
};

TEST_F(TextInputTest, SearchBarsReportTypingSearchAndCancel) {
    auto bar = ui::make<ui::SearchBar>(ui::Rect{0, 64, 375, ui::SearchBar::kHeight});
    auto searcher = std::make_shared<Searcher>();
    bar->setDelegate(searcher);
    bar->setShowsCancelButton(true);
    screen->view()->addSubview(bar);
    ASSERT_TRUE(driver.type(bar->searchField(), "数学"));
    bar->pressReturn();
    // Each report carries the whole text so far and not just the character typed.
    EXPECT_EQ(searcher->changes, (std::vector<std::string>{"数", "数学"}));
    EXPECT_EQ(searcher->searched, "数学");
    EXPECT_TRUE(driver.tapText("取消"));
    EXPECT_EQ(searcher->cancels, 1);
}

}  // namespace

namespace {

// The left view (a magnifier, a margin) stands centred on the field's height, wherever it was placed and
// whenever the field or the view is resized.
TEST_F(TextInputTest, TheLeftViewIsCentredOnTheFieldsHeight) {
    struct Case {
        const char* what;
        ui::Rect fieldFrame;
        ui::Rect leftFrame;
        double resizedHeight;
        // Half of what the view leaves free of the field's final height: (44 - 20) / 2 = 12, (30 -
        // 16) / 2 = 7, and (60 - 20) / 2 = 20 for the field that grows from 30 to 60.
        double expectedY;
    };
    const Case cases[] = {
        {"a magnifier placed at the top", {10, 10, 300, 44}, {5, 0, 20, 20}, 44, 12},
        {"a magnifier placed below the middle", {0, 0, 300, 30}, {0, 25, 16, 16}, 30, 7},
        {"a margin as high as the field", {0, 0, 300, 35}, {0, 0, 10, 35}, 35, 0},
        {"a field grown after the view was set", {0, 0, 300, 30}, {0, 0, 20, 20}, 60, 20},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        auto field = ui::make<ui::TextField>(testCase.fieldFrame);
        auto left = ui::make<ui::View>(testCase.leftFrame);
        field->setLeftView(left, ui::TextFieldViewMode::Always);
        // A first layout at the original height, so that in the last row the second one has to
        // centre again a view that was already placed.
        field->layoutIfNeeded();
        field->setFrame({testCase.fieldFrame.x(), testCase.fieldFrame.y(), testCase.fieldFrame.width(),
                         testCase.resizedHeight});
        field->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(left->frame().y(), testCase.expectedY);
        EXPECT_DOUBLE_EQ(left->frame().x(), testCase.leftFrame.x()) << "only the height is centred";
        EXPECT_EQ(left->frame().size, testCase.leftFrame.size);
    }
}

}  // namespace
