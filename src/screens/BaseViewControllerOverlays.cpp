// The base screen's overlays: waiting views and messages, the empty view, and the keyboard hooks.
#include "screens/BaseViewController.h"

#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "widgets/EmptyTipView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/WaitingViews.h"

namespace lumesca {

// ---- Waiting views and messages ----

void BaseViewController::showWaitingView() {
    // One spinner at a time; a new request also clears what the screen said about the earlier one.
    ui::ProgressHUD::hideAllForView(view(), false);
    // No lifetime is given, so this spinner stays until removeWaitingView or removeAllWaitingView
    // is called; while it stays, gestureRecognizerShouldBegin also refuses the swipe back. Each
    // path out of a request has to end it.
    WaitingViews::show(view(), {}, std::nullopt);
}

// Clears nothing itself, unlike showWaitingView, so a tip already on the screen keeps its own
// time.
void BaseViewController::showWaitingViewWithMessage(const std::string& message) {
    WaitingViews::show(view(), message, kMessageWithSpinnerLifetime);
}

void BaseViewController::showWaitingViewWith(int seconds) {
    WaitingViews::show(view(), {}, static_cast<double>(seconds));
}

void BaseViewController::removeWaitingView() {
    WaitingViews::hideLast(view(), true);
}

void BaseViewController::removeAllWaitingView() {
    WaitingViews::hideAll(view(), true);
}

bool BaseViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer&) {
    // viewIfLoaded asks without making the view load just for a gesture. A screen with no view yet
    // can have no spinner, so the swipe may begin.
    const auto shown = viewIfLoaded();
    return !shown || !WaitingViews::lastOn(shown);
}

void BaseViewController::showMsg(const std::string& text) {
    auto hud = ui::ProgressHUD::showAddedTo(view(), true);
    hud->setMode(ui::HUDMode::Text);
    hud->setLabelText(text);
    hud->setMargin(10);
    hud->setYOffset(kMessageOffset);
    // Each call adds a HUD of its own; taking it off the view once hidden keeps used ones from
    // piling up there.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, kMessageDuration);
}

void BaseViewController::showError() {
    // The spinner goes first, so the failure text does not appear beside a sign that the screen is
    // still waiting.
    WaitingViews::hideLast(view(), true);
    showMsg(kNetworkFailureText);
}

void BaseViewController::handleError(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// ---- Empty state ----

void BaseViewController::showEmptyWith(const std::string& tip) {
    // The old view must leave before emptyTipView_ is overwritten: afterwards the screen holds no
    // pointer to it and removeEmptyView could not reach it. On a 375 x 667 screen the new one gets
    // the frame (0, 64, 375, 603).
    removeEmptyView();
    const ui::Rect screen = ui::Screen::main().bounds();
    emptyTipView_ = EmptyTipView::initWithFrame_WithTip(
        {0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight}, tip);
    emptyTipView_->setBackgroundColor(ui::Color::white());
    if (!emptyTipView_->isDescendantOf(*view())) {
        view()->addSubview(emptyTipView_);
    }
}

void BaseViewController::showEmptyIfNeedWithMessage_noData(const std::string& tip, bool noData) {
    if (noData) {
        showEmptyWith(tip);
    } else {
        removeEmptyView();
    }
}

// Only takes the view off the screen: emptyTipView_ keeps pointing at it, so a non-null
// emptyTipView() does not mean that the tip shows. May be called with no tip present.
void BaseViewController::removeEmptyView() {
    if (emptyTipView_ && emptyTipView_->isDescendantOf(*view())) {
        emptyTipView_->removeFromSuperview();
    }
}

// ---- Keyboard ----

void BaseViewController::addKeyboardObserve() {
    // The handlers hold the screen weakly, so observing does not keep it alive. They call the
    // virtual hooks, so a subclass's override runs.
    const std::weak_ptr<BaseViewController> weak = selfAs(this);
    observeNotification(ui::kKeyboardWillShowNotification, [weak](const os::Notification& notification) {
        if (auto screen = weak.lock()) {
            screen->keyboardWillShow(notification);
        }
    });
    observeNotification(ui::kKeyboardWillHideNotification, [weak](const os::Notification& notification) {
        if (auto screen = weak.lock()) {
            screen->keyboardWillHide(notification);
        }
    });
}

void BaseViewController::removeKeyboardObserve() {
    stopObservingNotification(ui::kKeyboardWillShowNotification);
    stopObservingNotification(ui::kKeyboardWillHideNotification);
}

// The first call puts the button on the screen's view; later calls return the same one. It starts
// hidden and gets no frame here, so the screen using it has to place and show it.
const std::shared_ptr<ui::Button>& BaseViewController::hiddenKeyboardBtn() {
    if (!hiddenKeyboardBtn_) {
        hiddenKeyboardBtn_ = ui::make<ui::Button>();
        hiddenKeyboardBtn_->setHidden(true);
        hiddenKeyboardBtn_->setAccessibilityLabel("收起键盘");
        hiddenKeyboardBtn_->addTarget(selfAs(this), &BaseViewController::hiddenKeyboardBtnAction,
                                      ui::ControlEvent::TouchUpInside);
        view()->addSubview(hiddenKeyboardBtn_);
    }
    return hiddenKeyboardBtn_;
}

}  // namespace lumesca
