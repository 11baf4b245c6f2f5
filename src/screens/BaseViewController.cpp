/*
 * Draws the app's bar when a screen loads, routes its buttons and a right swipe to the screen's
 * methods, and ties page logging and notifications to the screen's life. Each appearance settles
 * the right button, opens the analytics page and tells `follower_`; each disappearance closes the
 * page. followOwner and followOwners register a step with `follower_` and feed it what the named
 * notifications carry. Observers are added and removed under observerKey(), which lets the
 * destructor drop them together.
 */
#include "screens/BaseViewController.h"

#include "foundation/Log.h"
#include "platform/os/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "screens/BaseNavigationBar.h"
#include "widgets/ClassIconImageView.h"

namespace lumesca {

BaseViewController::BaseViewController() = default;

// The handlers made in followOwners hold a bare `this`. This body runs before the members are
// destroyed, so no notification can reach a `follower_` that is gone.
BaseViewController::~BaseViewController() {
    os::NotificationCenter::defaultCenter().removeObserver(observerKey());
}

// ---- Life cycle ----

void BaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    ui::Application::shared().setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
    buildNavigationBar();
    auto swipe = ui::make<ui::SwipeGestureRecognizer>();
    swipe->setDirection(ui::SwipeDirection::Right);
    // The view keeps the recognizer and its closure, so the closure holds the screen weakly and
    // does not prolong its life.
    swipe->addTarget(this, [weak = std::weak_ptr<BaseViewController>(selfAs(this))](ui::GestureRecognizer&) {
        if (auto screen = weak.lock()) {
            screen->SwipeToSliderView();
        }
    });
    view()->addGestureRecognizer(swipe);
}

void BaseViewController::buildNavigationBar() {
    auto bar = BaseNavigationBar::buildOn(*view(), title());
    // The parts go into the members before wireBackButton runs, because it works on backBtn.
    navigationBG = std::move(bar.background);
    backBtn = std::move(bar.backButton);
    m_rightBtn = std::move(bar.rightButton);
    titleLabel = std::move(bar.titleLabel);
    wireBackButton();
    m_rightBtn->addTarget(this, ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<BaseViewController>(selfAs(this))](ui::Control&) {
                              if (auto screen = weak.lock()) {
                                  screen->settingBtnClicked();
                              }
                          });
}

void BaseViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    settleBarPencil();
    sdk::Analytics::shared().beginLogPageView(className());
    // Kept for the current appearance; the next one overwrites it.
    followedAsItAppeared_ = follower_.screenAppears();
}

// Runs at each appearance, and repeating it is harmless: a button 30 high lands at y 27 every
// time. A button the screen has given a word or picture of its own is left untouched.
void BaseViewController::settleBarPencil() {
    // Left as the bar made it, the button would be a picture that does nothing, lying on whatever control
    // the screen put at the bar's right end. By now the screen has set the button up as it wants it.
    if (!m_rightBtn || !BaseNavigationBar::wearsOnlyItsBarPicture(*m_rightBtn)) {
        return;
    }
    if (!settingBtnActs()) {
        m_rightBtn->setHidden(true);
        return;
    }
    // Where the pencil writes a new message it stands on the title's line, as the bar's word buttons do.
    BaseNavigationBar::centreOnTitleLine(*m_rightBtn);
    // A label the screen chose itself is kept.
    if (m_rightBtn->accessibilityLabel().empty()) {
        m_rightBtn->setAccessibilityLabel("新建");
    }
}

void BaseViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // The platform's bar is hidden because the screen draws its own. Taking over as the pop
    // gesture's delegate at each appearance means the gesture asks the screen that appeared last.
    // Outside a navigation controller neither step applies.
    if (const auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
        navigation->interactivePopGestureRecognizer()->setDelegate(
            std::static_pointer_cast<ui::GestureRecognizerDelegate>(selfAs(this)));
    }
}

void BaseViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Must give the same name as beginLogPageView in viewWillAppear, so that the two calls frame
    // one page view.
    sdk::Analytics::shared().endLogPageView(className());
}

void BaseViewController::didReceiveMemoryWarning() {
    ui::ViewController::didReceiveMemoryWarning();
    LOG_DEBUG("{}  ======  didReceiveMemoryWarning", className());
}

// ---- Navigation bar ----

void BaseViewController::setTitle(std::string title) {
    // Before the view loads there is no label; the stored title is then read by
    // buildNavigationBar. The label is set first because the next statement moves the string away.
    if (titleLabel) {
        titleLabel->setText(title);
    }
    ui::ViewController::setTitle(std::move(title));
}

void BaseViewController::backBtnClicked() {
    // Dropped before the pop, so the screen no longer hears "delete" while it is leaving.
    stopObservingNotification("delete");
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void BaseViewController::removeBackBtn() {
    if (backBtn) {
        // Hidden rather than removed, so its frame can still be read, as addHomeworkMark does.
        backBtn->setHidden(true);
    }
}

// Changes the look and the label only; the press action stays as wired. Both states get the same
// picture so that the back arrow does not show during a press.
void BaseViewController::setSliderBtn() {
    if (!backBtn) {
        return;
    }
    backBtn->setImage(ui::Image::named("user_person"), ui::ControlState::Normal);
    backBtn->setImage(ui::Image::named("user_person"), ui::ControlState::Highlighted);
    backBtn->setAccessibilityLabel("菜单");
    backBtn->titleLabel()->setFont(ui::Font::system(8));
}

void BaseViewController::sliderBtnClicked(ui::Control& sender) {
    // The selected state flips with each press, even when there is no container left to tell.
    sender.setSelected(!sender.isSelected());
    if (const auto container = m_delegate.lock()) {
        container->onShowSliderView();
    }
}

// Brings back the arrow and its label after setSliderBtn, in a frame of 46 by 46 at x 10 instead
// of the bar's 51 by 41 at x 0.
void BaseViewController::resetBackBtnImage() {
    if (!backBtn) {
        return;
    }
    backBtn->setFrame({10, 20, 46, 46});
    backBtn->setImage(ui::Image::named("news_back"), ui::ControlState::Normal);
    backBtn->setImage(ui::Image::named("news_back"), ui::ControlState::Highlighted);
    backBtn->setAccessibilityLabel("返回");
    wireBackButton();
}

// Needs an existing backBtn and does not check for it: buildNavigationBar has just set it, and
// resetBackBtnImage returns early without one.
void BaseViewController::wireBackButton() {
    // Once only: wiring the button again must not make one press pop twice.
    backBtn->removeTarget(this, ui::ControlEvent::TouchUpInside);
    backBtn->addTarget(this, ui::ControlEvent::TouchUpInside,
                       [weak = std::weak_ptr<BaseViewController>(selfAs(this))](ui::Control&) {
                           if (auto screen = weak.lock()) {
                               screen->backBtnClicked();
                           }
                       });
}

void BaseViewController::SwipeToSliderView() {
    if (const auto container = m_delegate.lock()) {
        container->onBackAnaShowSliderView();
    }
}

void BaseViewController::updateUserImage(const std::string& url) {
    if (userIconImageView) {
        userIconImageView->setNewImage_WithSpeWith_withDefaultImg(url, 0, std::nullopt);
    }
}

void BaseViewController::addHomeworkMark() {
    if (!navigationBG || !backBtn) {
        return;
    }
    const ui::Rect back = backBtn->frame();
    // Stands right of the back button, 10 points below its top: for the bar's own frame of 0, 20,
    // 51, 41 that is x 51, y 30.
    homeworkMarkImageView_ = ui::make<ui::ImageView>(ui::Rect{back.maxX(), back.y() + 10, 12, 12});
    homeworkMarkImageView_->setImage(ui::Image::named("common_mark_red"));
    navigationBG->addSubview(homeworkMarkImageView_);
    // No screen shows the mark any more, whatever the user's "kHomeworkMark" flag says.
    homeworkMarkImageView_->setHidden(true);
}

// ---- Other ----

ui::Size BaseViewController::getStringheight_stringContent(const ui::Font& font, std::string_view text) {
    // Measures at the screen's width less 70 points, so at 305 on a screen 375 wide.
    return ui::TextMetrics::measure(text, font, ui::Screen::main().width() - 70);
}

void BaseViewController::observeNotification(std::string name,
                                             std::function<void(const os::Notification&)> handler) {
    os::NotificationCenter::defaultCenter().addObserver(observerKey(), std::move(name), std::move(handler));
}

void BaseViewController::followOwner(std::string name, ChangeFollower::Concerns concerns,
                                     ChangeFollower::Step follow, ChangeFollower::Replay replay) {
    // The single-name form is a list of one, so both forms share the same registration.
    followOwners({std::move(name)}, std::move(concerns), std::move(follow), replay);
}

void BaseViewController::followOwners(const std::vector<std::string>& names,
                                      ChangeFollower::Concerns concerns, ChangeFollower::Step follow,
                                      ChangeFollower::Replay replay) {
    // Registered once for all the names, so each of them leads to the same step. This comes before
    // the observers are added because their handlers need the index.
    const std::size_t index = follower_.follow(std::move(concerns), std::move(follow), replay);
    for (const auto& name : names) {
        // The centre forgets the screen's observers as the screen goes, so the follower outlives every call.
        observeNotification(name, [this, index](const os::Notification& announced) {
            follower_.heard(index, announced.userInfo);
        });
    }
}

// True from the start of the transition in, not just once the screen is fully there.
bool BaseViewController::showsOrAppears() const {
    return appearance() == Appearance::Appearing || appearance() == Appearance::Appeared;
}

void BaseViewController::stopObservingNotification(const std::string& name) {
    // Removes this name alone and leaves the screen's other observers. Names given to followOwners
    // are under the same key, so stopping one also cuts it off from `follower_`.
    os::NotificationCenter::defaultCenter().removeObserver(observerKey(), name);
}

}  // namespace lumesca
