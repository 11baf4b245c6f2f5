/*
 * Exercises the base screen through small subclasses on a navigation stack: its self-drawn bar,
 * spinners and tips, empty view, keyboard hooks and notification observers. Each test starts with
 * one probe screen as the root and a second one pushed over it, and works them through a driver
 * that taps, swipes and advances the time. Hooks and container callbacks append words to a list,
 * which is compared for content and order. Where a removed HUD fades out, the driver is first
 * advanced by the fade time and the HUDs are counted afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "screens/BaseViewController.h"
#include "support/SdkState.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/EmptyTipView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

// A screen of the kind features write: it overrides the hooks and exposes the bar for the checks.
class ProbeScreen : public BaseViewController {
  public:
    void settingBtnClicked() override { events.push_back("setting"); }
    // This answer keeps the bar's right button visible. QuietScreen does not override it, and its
    // button hides unless the screen gives it a word.
    bool settingBtnActs() const override { return true; }
    void keyboardWillShow(const os::Notification& notification) override {
        // A notification without the frame key gets a different word, so a check for "keyboard
        // shows" also proves that the frame was passed along.
        events.push_back(notification.userInfo.contains(ui::kKeyboardFrameEndKey)
                             ? "keyboard shows"
                             : "keyboard shows without frame");
    }
    void keyboardWillHide(const os::Notification&) override { events.push_back("keyboard hides"); }
    void hiddenKeyboardBtnAction(ui::Control&) override { events.push_back("outside tapped"); }

    void listenTo(const std::string& name) {
        // The callback captures this, so it must not outlive the screen. The base class ends the
        // observation when the screen is destroyed, which the last test checks.
        observeNotification(name,
                            [this, name](const os::Notification&) { events.push_back("heard " + name); });
    }

    // These give out the base class's own members by reference. They are null until the view has
    // loaded, so a test has to load the view before it looks inside them.
    const std::shared_ptr<ui::ImageView>& bar() const { return navigationBG; }
    const std::shared_ptr<ui::Button>& back() const { return backBtn; }
    const std::shared_ptr<ui::Button>& right() const { return m_rightBtn; }
    const std::shared_ptr<ui::Label>& barTitle() const { return titleLabel; }
    bool requestPending() const { return isRequest; }

    std::vector<std::string> events;
};

// A screen that gives the bar's right button no action, and may give it a word of its own.
class QuietScreen : public BaseViewController {
  public:
    explicit QuietScreen(std::optional<std::string> word) : word_(std::move(word)) {}
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        // The button exists only after the base class has loaded the view, so the word has to be
        // set after that call. Clearing the background takes away the bar's own picture and leaves
        // the word as the button's whole look.
        if (word_) {
            m_rightBtn->setBackgroundImage(nullptr);
            m_rightBtn->setTitle(word_);
        }
    }
    const std::shared_ptr<ui::ImageView>& bar() const { return navigationBG; }
    const std::shared_ptr<ui::Button>& right() const { return m_rightBtn; }

  private:
    std::optional<std::string> word_;
};

// Both menu requests go to one list with different words, so a test can tell which of them came
// and in what order.
class Container : public BaseViewControllerDelegate {
  public:
    void onShowSliderView() override { events.push_back("show menu"); }
    void onBackAnaShowSliderView() override { events.push_back("back and show menu"); }
    std::vector<std::string> events;
};

class BaseViewControllerTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        driver = std::make_unique<test::UiDriver>(navigation);
        // The push happens before each test body, so the screen's view is loaded and its appearing
        // has been reported by the time a test starts.
        navigation->pushViewController(screen, false);
    }

    std::vector<std::shared_ptr<ui::ProgressHUD>> huds() const {
        return ui::ProgressHUD::allForView(screen->view());
    }

    // Declared before the screens and therefore destroyed after them, so the state of the SDKs is
    // still in place while the screens go away.
    test::ScopedSdkState sdk;
    std::shared_ptr<ProbeScreen> home = ui::make<ProbeScreen>();
    std::shared_ptr<ProbeScreen> screen = ui::make<ProbeScreen>();
    // The initialiser uses home, so this member has to stay declared after it.
    std::shared_ptr<ui::NavigationController> navigation = ui::make<ui::NavigationController>(home);
    std::unique_ptr<test::UiDriver> driver;
};

TEST_F(BaseViewControllerTest, TheScreenDrawsItsOwnBarWithBackTitleAndRightButton) {
    EXPECT_EQ(screen->view()->backgroundColor(), ui::Color::white());
    EXPECT_EQ(screen->bar()->frame(), (ui::Rect{0, 0, 375, 64}));
    EXPECT_EQ(screen->bar()->backgroundColor(), ui::Color::rgb(53, 195, 169));
    EXPECT_TRUE(screen->bar()->isUserInteractionEnabled());
    EXPECT_EQ(screen->back()->frame(), (ui::Rect{0, 20, 51, 41}));
    EXPECT_EQ(screen->back()->imageEdgeInsets(), (ui::EdgeInsets{10, 20, 10, 10}));
    EXPECT_EQ(screen->back()->currentImage()->name(), "news_back");
    // Made at (335, 7); where the pencil acts it stands on the title's line, as the bar's word buttons do.
    EXPECT_EQ(screen->right()->frame(), (ui::Rect{335, 27, 30, 30}));
    EXPECT_EQ(screen->right()->currentBackgroundImage()->name(), "setting");
    // The title runs from 61 to 325 and so keeps 10 points from the back button, which ends at 51,
    // and from the right button, which starts at 335. Its middle is at 25 + 17 = 42, the same as
    // the right button's 27 + 15.
    EXPECT_EQ(screen->barTitle()->frame(), (ui::Rect{61, 25, 264, 34}));
    EXPECT_EQ(screen->barTitle()->font(), ui::Font::boldSystem(19));
    EXPECT_EQ(screen->barTitle()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::Application::StatusBarStyle::LightContent);
    EXPECT_TRUE(screen->requestPending());

    EXPECT_TRUE(driver->tap(screen->right()));
    EXPECT_EQ(screen->events, std::vector<std::string>{"setting"});
}

TEST_F(BaseViewControllerTest, TheRightButtonShowsOnlyWhereTheScreenGivesItAnActionOrALookOfItsOwn) {
    // Whatever the bar draws inside the right button's frame, other than its own green.
    const auto drawnInRightButton = [](BaseViewController& shown, const ui::Rect& place) {
        // At a scale of 1.0 one point is one pixel, so frame coordinates can be used directly as
        // pixel positions.
        const auto picture = ui::render(*shown.view(), 1.0);
        // The bar's own colour is sampled 5 points left of the button, halfway up. For the frame
        // (335, 27, 30, 30) that is pixel (330, 42), in the gap between the title and the button.
        const auto green = picture.at(static_cast<int>(place.minX()) - 5, static_cast<int>(place.midY()));
        int marks = 0;
        // The far edges are left out, so a 30 by 30 button is checked as exactly 900 pixels, x
        // from 335 to 364 and y from 27 to 56.
        for (int y = static_cast<int>(place.minY()); y < static_cast<int>(place.maxY()); ++y) {
            for (int x = static_cast<int>(place.minX()); x < static_cast<int>(place.maxX()); ++x) {
                marks += picture.at(x, y) != green;
            }
        }
        return marks;
    };

    EXPECT_FALSE(screen->right()->isHidden()) << "its settingBtnClicked acts";
    EXPECT_GT(drawnInRightButton(*screen, screen->right()->frame()), 0) << "the bar's own picture shows";

    auto idle = ui::make<QuietScreen>(std::nullopt);
    navigation->pushViewController(idle, false);
    // The frame is copied because the place is still to be checked although the button itself is
    // hidden.
    const ui::Rect place = idle->right()->frame();
    EXPECT_TRUE(idle->right()->isHidden())
        << "a picture that does nothing would lie on the screen's own controls";
    // Zero marks means that the bar shows its plain colour there, so neither the button nor
    // anything else is drawn in that place.
    EXPECT_EQ(drawnInRightButton(*idle, place), 0) << driver->dump(idle->bar());

    // This screen gives the button no action either; the word alone has to keep it visible.
    auto worded = ui::make<QuietScreen>("完成");
    navigation->pushViewController(worded, false);
    EXPECT_FALSE(worded->right()->isHidden()) << "the word the screen gave it shows";
    EXPECT_NE(driver->findByText("完成"), nullptr);
}

TEST_F(BaseViewControllerTest, TheTitleShowsInTheBarWhetherSetBeforeOrAfterTheViewLoads) {
    auto early = ui::make<ProbeScreen>();
    // The bar has no title label yet, so the title has to be kept and copied into the label once
    // the view loads.
    early->setTitle("班级通知");
    EXPECT_EQ(early->barTitle(), nullptr);
    // Asking for the view is what loads it and builds the bar.
    early->view();
    EXPECT_EQ(early->barTitle()->text(), "班级通知");
    screen->setTitle("作业详情");
    EXPECT_EQ(screen->barTitle()->text(), "作业详情");
    EXPECT_EQ(screen->title(), "作业详情");
}

TEST_F(BaseViewControllerTest, LeavingByTheBackButtonStopsHearingDeleteBeforeThePop) {
    // Two names are observed so that the test can tell dropping "delete" from dropping everything.
    screen->listenTo("delete");
    screen->listenTo("UpdateUseImage");
    ASSERT_TRUE(driver->tap(screen->back()));
    EXPECT_EQ(navigation->operations().back(),
              (ui::NavigationController::Operation{ui::NavigationController::Operation::Kind::Pop, true}));
    // The pop is animated; the stack is looked at once the time for it has passed.
    driver->advance(1);
    EXPECT_EQ(navigation->topViewController(), home);
    os::NotificationCenter::defaultCenter().post("delete");
    os::NotificationCenter::defaultCenter().post("UpdateUseImage");
    // The fixture still holds the popped screen, so its other observation lives on and is heard.
    EXPECT_EQ(screen->events, std::vector<std::string>{"heard UpdateUseImage"});
}

// The stack is home, screen, third. If resetting the button attached the back action a second
// time, one tap would pop twice and leave 1 screen instead of 2.
TEST_F(BaseViewControllerTest, TheResetBackButtonStillPopsOnlyOnce) {
    auto third = ui::make<ProbeScreen>();
    navigation->pushViewController(third, false);
    third->resetBackBtnImage();
    EXPECT_EQ(third->back()->frame(), (ui::Rect{10, 20, 46, 46}));
    ASSERT_TRUE(driver->tap(third->back()));
    driver->advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(BaseViewControllerTest, ARightSwipeAsksTheContainerForTheMenuOnlyWhenThereIsOne) {
    // The driver reports the swipe as taken even without a container, so the gesture is there from
    // the start and the screen has to cope with an unset delegate.
    EXPECT_TRUE(driver->swipe(screen->view(), ui::SwipeDirection::Right)) << "no container: nothing happens";
    auto container = std::make_shared<Container>();
    screen->m_delegate = container;
    EXPECT_TRUE(driver->swipe(screen->view(), ui::SwipeDirection::Right));
    EXPECT_EQ(container->events, std::vector<std::string>{"back and show menu"});

    auto avatar = ui::make<ui::Button>();
    // The handler selects the button it is given and uses the other container callback, the one
    // without going back.
    screen->sliderBtnClicked(*avatar);
    EXPECT_TRUE(avatar->isSelected());
    EXPECT_EQ(container->events, (std::vector<std::string>{"back and show menu", "show menu"}));
}

TEST_F(BaseViewControllerTest, AppearingAndLeavingAreReportedUnderTheClassNameWithTheStackBarHidden) {
    using Kind = sdk::Analytics::PageEvent::Kind;
    const auto& events = sdk::Analytics::shared().pageEvents();
    // Ends the test before back() is called on an empty list.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, Kind::Begin);
    EXPECT_EQ(events.back().page, "ProbeScreen");
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(navigation->interactivePopGestureRecognizer()->delegate(), screen);
    EXPECT_EQ(screen->supportedInterfaceOrientations(), ui::InterfaceOrientationMask::Portrait);
    EXPECT_FALSE(screen->shouldAutorotate());

    navigation->popViewController(false);
    // Both screens are of the same class and report the same page name, so the name cannot tell
    // them apart. A single open page, together with End followed by Begin below, shows that the
    // pushed screen closed before the root one opened.
    EXPECT_EQ(sdk::Analytics::shared().openPages(), std::vector<std::string>{"ProbeScreen"})
        << "the home screen";
    EXPECT_EQ(events.back().kind, Kind::Begin);
    EXPECT_EQ(events[events.size() - 2].kind, Kind::End);
}

TEST_F(BaseViewControllerTest, OneSpinnerAtATimeThatCoversTheScreenUntilRemoved) {
    screen->showWaitingView();
    screen->showWaitingView();
    ASSERT_EQ(huds().size(), 1u) << "the second call first removed the first spinner";
    EXPECT_EQ(huds()[0]->mode(), ui::HUDMode::Indeterminate);
    EXPECT_EQ(huds()[0]->minSize(), (ui::Size{80, 80}));
    // The right button lies under the spinner, so the tap does not reach it; the same tap succeeds
    // once the spinner has faded.
    EXPECT_FALSE(driver->tap(screen->right())) << "the spinner covers the screen";

    // A long wait shows that this spinner has no time limit of its own, unlike the ones started
    // with a duration or a message.
    driver->advance(1000);
    EXPECT_EQ(huds().size(), 1u) << "nobody removed the spinner";
    screen->removeWaitingView();
    driver->advance(ui::ProgressHUD::kFadeDuration);
    EXPECT_TRUE(huds().empty());
    EXPECT_TRUE(driver->tap(screen->right()));
    screen->removeWaitingView();
    EXPECT_TRUE(huds().empty()) << "nothing to remove";
}

// A request's reply often shows a tip before it takes its spinner away: the removal takes the spinner, shown
// last or not, and the tip stays its time. A new request clears the screen, its tips included.
TEST_F(BaseViewControllerTest, RemovingTheWaitingViewTakesTheSpinnerNeverATip) {
    enum class Step { Spinner, TimedSpinner, Tip, Message, Remove, RemoveAll, Error };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // The texts of the HUDs left once the removals have faded, bottom to top ("" for a spinner).
        std::vector<std::string> left;
    };
    constexpr int kTipSeconds = 3;
    // The kinds of spinner differ: Spinner first clears what is on the screen, tips included,
    // while TimedSpinner is laid on top. In "spinner, tip, timed spinner, remove" three HUDs are
    // up, and Remove takes the newest spinner. That leaves the first spinner at the bottom and the
    // tip above it, hence {"", "请求失败"}.
    const std::vector<Case> cases = {
        {"spinner, tip, remove", {Step::Spinner, Step::Tip, Step::Remove}, {"请求失败"}},
        {"spinner, tip, remove all", {Step::Spinner, Step::Tip, Step::RemoveAll}, {"请求失败"}},
        {"spinner, message, remove", {Step::Spinner, Step::Message, Step::Remove}, {"保存成功"}},
        {"spinner, tip, error",
         {Step::Spinner, Step::Tip, Step::Error},
         {"请求失败", "通讯失败，请检查网络是否正常！"}},
        {"tip, remove", {Step::Tip, Step::Remove}, {"请求失败"}},
        {"spinner, tip, timed spinner, remove",
         {Step::Spinner, Step::Tip, Step::TimedSpinner, Step::Remove},
         {"", "请求失败"}},
        {"tip, spinner: a new request clears the tip", {Step::Tip, Step::Spinner}, {""}},
        {"spinner, tip, spinner: one spinner", {Step::Spinner, Step::Tip, Step::Spinner}, {""}},
        {"spinner, tip, spinner, remove", {Step::Spinner, Step::Tip, Step::Spinner, Step::Remove}, {}},
    };
    const auto text = [](const std::shared_ptr<ui::ProgressHUD>& hud) {
        // A tip may carry its text in either of the two labels, so both are joined; a spinner is
        // written as empty text.
        return hud->mode() == ui::HUDMode::Indeterminate ? std::string{}
                                                         : hud->labelText() + hud->detailsLabelText();
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        for (const Step step : test.steps) {
            switch (step) {
                case Step::Spinner:
                    screen->showWaitingView();
                    break;
                case Step::TimedSpinner:
                    screen->showWaitingViewWith(100);
                    break;
                case Step::Tip:
                    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                        "请求失败", screen->view(), kTipSeconds);
                    break;
                case Step::Message:
                    screen->showMsg("保存成功");
                    break;
                case Step::Remove:
                    screen->removeWaitingView();
                    break;
                case Step::RemoveAll:
                    screen->removeAllWaitingView();
                    break;
                case Step::Error:
                    screen->showError();
                    break;
            }
        }
        // Lets removed HUDs finish fading, yet is short enough that the tips are still up.
        driver->advance(ui::ProgressHUD::kFadeDuration);
        std::vector<std::string> left;
        for (const auto& hud : huds()) {
            left.push_back(text(hud));
        }
        EXPECT_EQ(left, test.left);

        // Every tip and message goes at its own time; a spinner nobody removed stays.
        driver->advance(kTipSeconds);
        // An empty entry in the expected list stands for a spinner. Where there is one, it is the
        // only HUD left after the tips have gone; otherwise none may remain.
        const bool spinnerLeft = std::count(test.left.begin(), test.left.end(), "") > 0;
        EXPECT_EQ(huds().size(), spinnerLeft ? 1u : 0u);
        EXPECT_EQ(driver->tap(screen->right()), !spinnerLeft)
            << "the screen takes touches once nothing waits";
        // The cases share one screen, so a spinner left over here would count in the next case.
        // The ASSERT stops the test rather than letting later cases fail for that reason.
        screen->removeAllWaitingView();
        driver->advance(ui::ProgressHUD::kFadeDuration);
        ASSERT_TRUE(huds().empty());
    }
}

TEST_F(BaseViewControllerTest, RemoveAllTakesEverySpinnerAndLeavesTheMessageItsTime) {
    screen->showMsg("保存成功");
    ASSERT_EQ(huds().size(), 1u);
    EXPECT_EQ(huds()[0]->labelText(), "保存成功");
    EXPECT_EQ(huds()[0]->yOffset(), 150);
    // Unlike showWaitingView, these two calls leave the earlier message in place, so it is still
    // there when the removal has to choose what to take.
    screen->showWaitingViewWith(10);
    screen->showWaitingViewWithMessage("正在加载");
    screen->removeAllWaitingView();
    driver->advance(ui::ProgressHUD::kFadeDuration);
    ASSERT_EQ(huds().size(), 1u) << "both spinners went";
    EXPECT_EQ(huds()[0]->labelText(), "保存成功");
}

TEST_F(BaseViewControllerTest, TheWaitingSpinnerStandsInTheMiddleOfItsBoxOrAboveItsMessage) {
    // How far the spinner, and the message under it, lie from the top and the bottom of the newest box.
    const auto gaps = [this] {
        const auto hud = huds().back();
        // The frames are read right after the HUD is made, so the layout has to be brought up to
        // date first.
        hud->layoutIfNeeded();
        const auto& box = hud->subviews().front();
        std::optional<ui::Rect> spinner;
        double bottom = 0;
        for (const auto& part : box->subviews()) {
            const auto label = std::dynamic_pointer_cast<ui::Label>(part);
            if (std::dynamic_pointer_cast<ui::ActivityIndicatorView>(part) && !part->isHidden()) {
                spinner = part->frame();
            } else if (label && !label->text().empty()) {
                EXPECT_TRUE(spinner && label->frame().minY() >= spinner->maxY())
                    << "the text is under the spinner";
            } else {
                // Hidden indicators and empty labels take no visible room; counting them would
                // move the bottom edge and spoil the comparison.
                continue;
            }
            // Keeps the lowest edge of the visible parts. If a 37-point spinner stood at 21.5 in
            // an 80-point box, the edge would be 58.5 and both gaps 21.5.
            bottom = std::max(bottom, part->frame().maxY());
        }
        EXPECT_TRUE(spinner) << driver->dump(hud);
        // A failed EXPECT does not stop the lambda, so a missing spinner yields 0.0 here instead
        // of reading an empty optional.
        return std::pair{spinner ? spinner->minY() : 0.0, box->frame().height() - bottom};
    };

    screen->showWaitingView();
    const auto [aboveSpinner, belowSpinner] = gaps();
    EXPECT_DOUBLE_EQ(aboveSpinner, belowSpinner) << "the spinner alone is centred in its 80-point box";

    // The first spinner is cleared away so that the second measurement is made with a single HUD
    // on the screen.
    screen->removeAllWaitingView();
    driver->advance(ui::ProgressHUD::kFadeDuration);
    screen->showWaitingViewWithMessage("正在加载");
    const auto [aboveContent, belowContent] = gaps();
    EXPECT_DOUBLE_EQ(aboveContent, belowContent) << "the spinner and its message are centred together";
}

TEST_F(BaseViewControllerTest, TimedSpinnersAndMessagesGoByThemselves) {
    screen->showWaitingViewWith(10);
    // Just before its 10 seconds are over the spinner still stands; the further 0.1 brings it to
    // the limit, and it has to be gone then with no fade on top.
    driver->advance(9.9);
    EXPECT_EQ(huds().size(), 1u);
    driver->advance(0.1);
    EXPECT_TRUE(huds().empty());

    screen->showWaitingViewWithMessage("正在加载");
    EXPECT_EQ(huds().at(0)->detailsLabelText(), "正在加载");
    driver->advance(100);
    EXPECT_TRUE(huds().empty());

    screen->showWaitingView();
    // The error takes the spinner's place at once: the count below is read without advancing the
    // time.
    screen->showError();
    ASSERT_EQ(huds().size(), 1u) << "the spinner went";
    EXPECT_EQ(huds()[0]->labelText(), "通讯失败，请检查网络是否正常！");
    EXPECT_NE(driver->findByText("通讯失败，请检查网络是否正常！"), nullptr);
    driver->advance(1);
    EXPECT_TRUE(huds().empty());

    screen->handleError("验证码错误");
    // This text goes to the details label, while showError uses the main one.
    EXPECT_EQ(huds().at(0)->detailsLabelText(), "验证码错误");
    // The message stands for a second and may then still be fading, so the fade time is added
    // before its text is looked for.
    driver->advance(1 + ui::ProgressHUD::kFadeDuration);
    EXPECT_EQ(driver->findByText("验证码错误"), nullptr);
}

TEST_F(BaseViewControllerTest, TheEmptyViewIsOneViewBelowTheBarUntilRemoved) {
    const auto emptyViews = [&] {
        std::size_t count = 0;
        for (const auto& child : screen->view()->subviews()) {
            // The cast succeeds only for the empty view's type, so the bar and other children are
            // not counted.
            count += std::dynamic_pointer_cast<EmptyTipView>(child) != nullptr;
        }
        return count;
    };
    // Removing is allowed when nothing has been shown yet.
    screen->removeEmptyView();
    EXPECT_EQ(emptyViews(), 0u);
    screen->showEmptyWith("暂无作业");
    // The second call must neither stack another view nor keep the old text.
    screen->showEmptyWith("暂无通知");
    EXPECT_EQ(emptyViews(), 1u);
    ASSERT_NE(screen->emptyTipView(), nullptr);
    // It starts under the 64-point bar and fills the rest of a 667-point screen: 667 - 64 = 603.
    // The bar stays free to be tapped.
    EXPECT_EQ(screen->emptyTipView()->frame(), (ui::Rect{0, 64, 375, 603}));
    EXPECT_EQ(screen->emptyTipView()->backgroundColor(), ui::Color::white());
    EXPECT_NE(driver->findByText("暂无通知"), nullptr);
    EXPECT_EQ(driver->findByText("暂无作业"), nullptr);

    // With data present the call takes down a view that is already up, so a screen can make the
    // same call after every load.
    screen->showEmptyIfNeedWithMessage_noData("暂无通知", false);
    EXPECT_EQ(emptyViews(), 0u);
    screen->showEmptyIfNeedWithMessage_noData("暂无通知", true);
    EXPECT_EQ(emptyViews(), 1u);
}

TEST_F(BaseViewControllerTest, KeyboardHooksHearTheKeyboardOnlyWhileObserving) {
    auto field = ui::make<ui::TextField>(ui::Rect{20, 100, 300, 40});
    screen->view()->addSubview(field);
    // The keyboard goes up and down once before observing starts, which shows that the hooks are
    // not connected by default.
    field->focus();
    field->resignFirstResponder();
    EXPECT_TRUE(screen->events.empty());

    screen->addKeyboardObserve();
    field->focus();
    field->resignFirstResponder();
    EXPECT_EQ(screen->events, (std::vector<std::string>{"keyboard shows", "keyboard hides"}));

    screen->removeKeyboardObserve();
    field->focus();
    field->resignFirstResponder();
    // The count stays at the two events from the observed round, so the third round was not heard.
    EXPECT_EQ(screen->events.size(), 2u);
}

TEST_F(BaseViewControllerTest, TheHiddenKeyboardButtonIsMadeOnceAndReportsItsPress) {
    const auto button = screen->hiddenKeyboardBtn();
    // The button is made on the first request and the same one is returned later. It starts
    // hidden, so a screen that asks for it has to place and show it itself.
    EXPECT_EQ(screen->hiddenKeyboardBtn(), button);
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(button->superview(), screen->view());
    // Starts at 64, below the bar, so the bar's buttons are not covered.
    button->setFrame({0, 64, 375, 300});
    button->setHidden(false);
    EXPECT_TRUE(driver->tap(button));
    EXPECT_EQ(screen->events, std::vector<std::string>{"outside tapped"});
}

TEST_F(BaseViewControllerTest, AScreenThatGoesAwayStopsObservingEverything) {
    auto gone = ui::make<ProbeScreen>();
    gone->listenTo("NewMsgNotification");
    gone->addKeyboardObserve();
    auto& centre = os::NotificationCenter::defaultCenter();
    // Taken while the screen is observing. Other objects may observe the keyboard as well, so the
    // check below expects one observer fewer rather than none.
    const auto before = centre.observerCount(ui::kKeyboardWillShowNotification);
    EXPECT_EQ(centre.observerCount("NewMsgNotification"), 1u);
    // The screen was never pushed, so this drops its last owner and destroys it.
    gone.reset();
    EXPECT_EQ(centre.observerCount("NewMsgNotification"), 0u);
    EXPECT_EQ(centre.observerCount(ui::kKeyboardWillShowNotification), before - 1);
    centre.post("NewMsgNotification");  // nothing left to call
}

}  // namespace
}  // namespace lumesca
