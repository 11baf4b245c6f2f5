// Tips, alerts, the blocking prompts and the network test.

#include "api/CommonHelper.h"
#include "foundation/ModalAlertDelegate.h"
#include "foundation/Log.h"
#include "platform/net/Reachability.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHUD.h"

namespace lumesca {
namespace {

constexpr const char* kNoticeTitle = "温馨提示";
constexpr double kTipShownSeconds = 1.5;

}  // namespace

const std::shared_ptr<CommonHelper>& CommonHelper::sharedInstance() {
    // Built on the first call and kept until the program ends. It is held by a shared pointer
    // because the upgrade prompt hands it to the alert as its delegate.
    static const std::shared_ptr<CommonHelper> instance = std::make_shared<CommonHelper>();
    return instance;
}

void CommonHelper::showCustomHud_title_targetView(const ui::ImagePtr& image, const std::string& title,
                                                  const std::shared_ptr<ui::View>& targetView) {
    if (!targetView) {
        return;
    }
    const auto hud = ui::ProgressHUD::showAddedTo(targetView, true);
    hud->setMode(ui::HUDMode::CustomView);
    hud->setCustomView(ui::make<ui::ImageView>(image));
    hud->setLabelText(title);
    // Gone once hidden, so tips shown one after another do not pile up over the view.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, kTipShownSeconds);
}

void CommonHelper::showAlert_msg(const std::optional<std::string>& title, const std::string& message) {
    // Only a missing title gets the default; an empty one is shown empty. No delegate is set,
    // since nobody waits for the answer.
    const auto alert =
        ui::make<ui::AlertView>(title.value_or(kNoticeTitle), message, "好", std::vector<std::string>{});
    alert->show();
}

// Call this on the shared instance: the alert reports to that one, while the waiter is put into
// this object's own map, and the answer is found only if both are the same object.
bool CommonHelper::showAlertWithResult(const std::string& message) {
    const auto alert =
        ui::make<ui::AlertView>(kNoticeTitle, message, "立即升级", std::vector<std::string>{"下次再说"});
    alert->setDelegate(sharedInstance());
    if (!alert->show()) {
        LOG_ERROR("the upgrade prompt cannot be shown: no window");
        return false;
    }
    const auto waiter = ModalAlertDelegate::initWithRunLoop(os::RunLoop::main());
    // Registered before the wait begins, because the answer arrives through the main loop that
    // runs inside waitForChoice. The alert's address can serve as the key since the local pointer
    // keeps the alert alive until the entry is erased.
    pendingPrompts_[alert.get()] = waiter;
    waiter->waitForChoice();
    pendingPrompts_.erase(alert.get());
    // The local pointer keeps the waiter alive after its entry is gone. Index 0 is the first
    // button, "立即升级"; "下次再说" is 1 and gives false.
    return waiter->index() == 0;
}

void CommonHelper::alertView_clickedButtonAtIndex(ui::Alert& alert, int index) {
    // An alert without an entry is ignored, which covers a callback that comes after its prompt
    // was answered and erased.
    const auto found = pendingPrompts_.find(&alert);
    if (found != pendingPrompts_.end()) {
        found->second->alertView_clickedButtonAtIndex(alert, index);
    }
}

void CommonHelper::alertClickedButtonAtIndex(ui::Alert& alert, int index) {
    alertView_clickedButtonAtIndex(alert, index);
}

// Takes the same path as a click, so a dismissal reported without one still reaches the waiter of
// that prompt.
void CommonHelper::alertDidDismissWithButtonIndex(ui::Alert& alert, int index) {
    alertView_clickedButtonAtIndex(alert, index);
}

bool CommonHelper::showMsg(const std::string& message) {
    const auto alert = ui::make<ui::AlertView>(kNoticeTitle, message, "是", std::vector<std::string>{"否"});
    const auto waiter = ModalAlertDelegate::initWithRunLoop(os::RunLoop::main());
    // Here the waiter is itself the delegate and serves this one alert, so no entry in the map is
    // needed and the method can be static.
    alert->setDelegate(waiter);
    if (!alert->show()) {
        LOG_ERROR("the confirmation cannot be shown: no window");
        return false;
    }
    waiter->waitForChoice();
    // Read only after the wait has ended; index 0 is "是" and 1 is "否".
    return waiter->index() == 0;
}

bool CommonHelper::connectedToNetwork() {
    return net::Reachability::shared().isReachable();
}

}  // namespace lumesca
