#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/os/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextField.h"
#include "screens/BaseViewController.h"
#include "support/SdkState.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/EmptyTipView.h"

namespace lumesca {
namespace {

// A screen of the kind features write: it overrides the hooks and exposes the bar for the checks.
class ProbeScreen : public BaseViewController {
  public:
    void settingBtnClicked() override { events.push_back("setting"); }
    void keyboardWillShow(const os::Notification& notification) override {
        events.push_back(notification.userInfo.contains(ui::kKeyboardFrameEndKey)
                             ? "keyboard shows"
                             : "keyboard shows without frame");
    }
    void keyboardWillHide(const os::Notification&) override { events.push_back("keyboard hides"); }
    void hiddenKeyboardBtnAction(ui::Control&) override { events.push_back("outside tapped"); }

    void listenTo(const std::string& name) {
        observeNotification(name,
                            [this, name](const os::Notification&) { events.push_back("heard " + name); });
    }

    const std::shared_ptr<ui::ImageView>& bar() const { return navigationBG; }
    const std::shared_ptr<ui::Button>& back() const { return backBtn; }
    const std::shared_ptr<ui::Button>& right() const { return m_rightBtn; }
    const std::shared_ptr<ui::Label>& barTitle() const { return titleLabel; }
    bool requestPending() const { return isRequest; }

    std::vector<std::string> events;
};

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
        navigation->pushViewController(screen, false);
    }

    std::vector<std::shared_ptr<ui::ProgressHUD>> huds() const {
        return ui::ProgressHUD::allForView(screen->view());
    }

    test::ScopedSdkState sdk;
    std::shared_ptr<ProbeScreen> home = ui::make<ProbeScreen>();
    std::shared_ptr<ProbeScreen> screen = ui::make<ProbeScreen>();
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
    EXPECT_EQ(screen->right()->frame(), (ui::Rect{335, 7, 30, 30}));
    EXPECT_EQ(screen->right()->currentBackgroundImage()->name(), "setting");
    EXPECT_EQ(screen->barTitle()->frame(), (ui::Rect{61, 25, 264, 34}));
    EXPECT_EQ(screen->barTitle()->font(), ui::Font::boldSystem(19));
    EXPECT_EQ(screen->barTitle()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::Application::StatusBarStyle::LightContent);
    EXPECT_TRUE(screen->requestPending());

    EXPECT_TRUE(driver->tap(screen->right()));
    EXPECT_EQ(screen->events, std::vector<std::string>{"setting"});
}

TEST_F(BaseViewControllerTest, TheTitleShowsInTheBarWhetherSetBeforeOrAfterTheViewLoads) {
    auto early = ui::make<ProbeScreen>();
    early->setTitle("班级通知");
    EXPECT_EQ(early->barTitle(), nullptr);
    early->view();
    EXPECT_EQ(early->barTitle()->text(), "班级通知");
    screen->setTitle("作业详情");
    EXPECT_EQ(screen->barTitle()->text(), "作业详情");
    EXPECT_EQ(screen->title(), "作业详情");
}

TEST_F(BaseViewControllerTest, LeavingByTheBackButtonStopsHearingDeleteBeforeThePop) {
    screen->listenTo("delete");
    screen->listenTo("UpdateUseImage");
    ASSERT_TRUE(driver->tap(screen->back()));
    EXPECT_EQ(navigation->operations().back(),
              (ui::NavigationController::Operation{ui::NavigationController::Operation::Kind::Pop, true}));
    driver->advance(1);
    EXPECT_EQ(navigation->topViewController(), home);
    os::NotificationCenter::defaultCenter().post("delete");
    os::NotificationCenter::defaultCenter().post("UpdateUseImage");
    EXPECT_EQ(screen->events, std::vector<std::string>{"heard UpdateUseImage"});
}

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
    EXPECT_TRUE(driver->swipe(screen->view(), ui::SwipeDirection::Right)) << "no container: nothing happens";
    auto container = std::make_shared<Container>();
    screen->m_delegate = container;
    EXPECT_TRUE(driver->swipe(screen->view(), ui::SwipeDirection::Right));
    EXPECT_EQ(container->events, std::vector<std::string>{"back and show menu"});

    auto avatar = ui::make<ui::Button>();
    screen->sliderBtnClicked(*avatar);
    EXPECT_TRUE(avatar->isSelected());
    EXPECT_EQ(container->events, (std::vector<std::string>{"back and show menu", "show menu"}));
}

TEST_F(BaseViewControllerTest, AppearingAndLeavingAreReportedUnderTheClassNameWithTheStackBarHidden) {
    using Kind = sdk::Analytics::PageEvent::Kind;
    const auto& events = sdk::Analytics::shared().pageEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, Kind::Begin);
    EXPECT_EQ(events.back().page, "ProbeScreen");
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(navigation->interactivePopGestureRecognizer()->delegate(), screen);
    EXPECT_EQ(screen->supportedInterfaceOrientations(), ui::InterfaceOrientationMask::Portrait);
    EXPECT_FALSE(screen->shouldAutorotate());

    navigation->popViewController(false);
    EXPECT_EQ(sdk::Analytics::shared().openPages(), std::vector<std::string>{"ProbeScreen"})
        << "the home screen";
    EXPECT_EQ(events.back().kind, Kind::Begin);
    EXPECT_EQ(events[events.size() - 2].kind, Kind::End);
}

TEST_F(BaseViewControllerTest, OneSpinnerAtATimeAndRemovingHidesTheNewestOverlay) {
    screen->showWaitingView();
    screen->showWaitingView();
    ASSERT_EQ(huds().size(), 1u) << "the second call first removed the first spinner";
    EXPECT_EQ(huds()[0]->mode(), ui::HUDMode::Indeterminate);
    EXPECT_EQ(huds()[0]->minSize(), (ui::Size{80, 80}));
    EXPECT_FALSE(driver->tap(screen->right())) << "the spinner covers the screen";

    screen->showMsg("保存成功");
    ASSERT_EQ(huds().size(), 2u);
    EXPECT_EQ(huds()[1]->labelText(), "保存成功");
    EXPECT_EQ(huds()[1]->yOffset(), 150);
    screen->removeWaitingView();
    ASSERT_EQ(huds().size(), 1u) << "the message went, the spinner stays";
    EXPECT_EQ(huds()[0]->mode(), ui::HUDMode::Indeterminate);

    driver->advance(1000);
    EXPECT_EQ(huds().size(), 1u) << "nobody removed the spinner";
    screen->showMsg("提交中");
    screen->removeAllWaitingView();
    EXPECT_TRUE(huds().empty());
    driver->advance(ui::ProgressHUD::kFadeDuration);
    EXPECT_TRUE(driver->tap(screen->right()));
}

TEST_F(BaseViewControllerTest, TimedSpinnersAndMessagesGoByThemselves) {
    screen->showWaitingViewWith(10);
    driver->advance(9.9);
    EXPECT_EQ(huds().size(), 1u);
    driver->advance(0.1);
    EXPECT_TRUE(huds().empty());

    screen->showWaitingViewWithMessage("正在加载");
    EXPECT_EQ(huds().at(0)->detailsLabelText(), "正在加载");
    driver->advance(100);
    EXPECT_TRUE(huds().empty());

    screen->showWaitingView();
    screen->showError();
    ASSERT_EQ(huds().size(), 1u) << "the spinner went";
    EXPECT_EQ(huds()[0]->labelText(), "通讯失败，请检查网络是否正常！");
    EXPECT_NE(driver->findByText("通讯失败，请检查网络是否正常！"), nullptr);
    driver->advance(1);
    EXPECT_TRUE(huds().empty());

    screen->handleError("验证码错误");
    EXPECT_EQ(huds().at(0)->detailsLabelText(), "验证码错误");
    driver->advance(1 + ui::ProgressHUD::kFadeDuration);
    EXPECT_EQ(driver->findByText("验证码错误"), nullptr);
}

TEST_F(BaseViewControllerTest, TheEmptyViewIsOneViewBelowTheBarUntilRemoved) {
    const auto emptyViews = [&] {
        std::size_t count = 0;
        for (const auto& child : screen->view()->subviews()) {
            count += std::dynamic_pointer_cast<EmptyTipView>(child) != nullptr;
        }
        return count;
    };
    screen->removeEmptyView();
    EXPECT_EQ(emptyViews(), 0u);
    screen->showEmptyWith("暂无作业");
    screen->showEmptyWith("暂无通知");
    EXPECT_EQ(emptyViews(), 1u);
    ASSERT_NE(screen->emptyTipView(), nullptr);
    EXPECT_EQ(screen->emptyTipView()->frame(), (ui::Rect{0, 64, 375, 603}));
    EXPECT_EQ(screen->emptyTipView()->backgroundColor(), ui::Color::white());
    EXPECT_NE(driver->findByText("暂无通知"), nullptr);
    EXPECT_EQ(driver->findByText("暂无作业"), nullptr);

    screen->showEmptyIfNeedWithMessage_noData("暂无通知", false);
    EXPECT_EQ(emptyViews(), 0u);
    screen->showEmptyIfNeedWithMessage_noData("暂无通知", true);
    EXPECT_EQ(emptyViews(), 1u);
}

TEST_F(BaseViewControllerTest, KeyboardHooksHearTheKeyboardOnlyWhileObserving) {
    auto field = ui::make<ui::TextField>(ui::Rect{20, 100, 300, 40});
    screen->view()->addSubview(field);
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
    EXPECT_EQ(screen->events.size(), 2u);
}

TEST_F(BaseViewControllerTest, TheHiddenKeyboardButtonIsMadeOnceAndReportsItsPress) {
    const auto button = screen->hiddenKeyboardBtn();
    EXPECT_EQ(screen->hiddenKeyboardBtn(), button);
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(button->superview(), screen->view());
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
    const auto before = centre.observerCount(ui::kKeyboardWillShowNotification);
    EXPECT_EQ(centre.observerCount("NewMsgNotification"), 1u);
    gone.reset();
    EXPECT_EQ(centre.observerCount("NewMsgNotification"), 0u);
    EXPECT_EQ(centre.observerCount(ui::kKeyboardWillShowNotification), before - 1);
    centre.post("NewMsgNotification");  // nothing left to call
}

}  // namespace
}  // namespace lumesca
