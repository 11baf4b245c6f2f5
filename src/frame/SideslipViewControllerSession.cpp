/*
 * Turns menu taps, ended sessions, login results and version replies into alert views, then
 * carries out the user's answer. Alerts are built through makeAlert, which tags them and makes
 * this controller their delegate; alertView_clickButtonWithIndex later picks the action from the
 * tag and the button index. What an action needs is stored in members before its alert appears:
 * trackViewURL_ for the update alerts, loginEndedRoad_ for the login-ended one. The ways back to
 * the login screen run through AccountScope. Network callbacks hold the controller weakly, so a
 * reply that comes after it is gone changes nothing.
 */
#include <nlohmann/json.hpp>

#include "account/AccountScreenEntry.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/RequestFailureTip.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginUserUtil.h"
#include "frame/SideslipViewController.h"
#include "platform/os/ProcessExit.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screens/MainTabBarVersionCheck.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {
namespace {

constexpr const char* kSideslipOrderPlanText =
    "尊敬的用户：\n        "
    "您还差最后一步即可享受Lumesca专属特权！订购Lumesca，及时了解孩子在校动态，海量学习资源免费"
    "畅享！";
constexpr const char* kSideslipReloginText = "请重新登录";

}  // namespace

// Builds the alert without showing it, because callers differ in how they show it: showAlert uses
// show(), while showLoginEndedAlert needs showInFront().
std::shared_ptr<CommonAlertView> SideslipViewController::makeAlert(
    const std::string& title, const std::string& contents, const std::string& cancelTitle,
    const std::optional<std::string>& buttonTitle, int tag) {
    auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(title, contents,
                                                                                  cancelTitle, buttonTitle);
    // The tag is the only link between an alert and its action, so a new alert needs its own tag
    // and a matching case in alertView_clickButtonWithIndex.
    alert->setTag(tag);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    return alert;
}

std::shared_ptr<CommonAlertView> SideslipViewController::showAlert(
    const std::string& title, const std::string& contents, const std::string& cancelTitle,
    const std::optional<std::string>& buttonTitle, int tag) {
    auto alert = makeAlert(title, contents, cancelTitle, buttonTitle, tag);
    alert->show();
    return alert;
}

void SideslipViewController::logoutBtnClicked() {
    showAlert("提示", "确认要切换帐号吗？", "取消", "确定", kSwitchAccountAlertTag);
}

void SideslipViewController::showExitTip() {
    showAlert("提示", "确认要退出应用？", "取消", "确定", kExitAlertTag);
}

void SideslipViewController::alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) {
    switch (alertView.tag()) {
        // The index is not looked at: this alert is shown without a second button title, so a
        // reported click can only mean going to the update.
        case kForcedUpdateAlertTag:
            os::URLOpener::shared().openURL(trackViewURL_);
            break;
        case kOptionalUpdateAlertTag:
        // The two alerts share index 0 as the refusal and differ only at index 1. An order-plan
        // click with index 1 fails the update test because of its tag and so reaches
        // checkPhoneForOrdering.
        case kOrderPlanAlertTag:
            if (index == 0) {
                alertView.removeFromSuperview();
            } else if (index == 1 && alertView.tag() == kOptionalUpdateAlertTag) {
                os::URLOpener::shared().openURL(trackViewURL_);
            } else if (index == 1) {
                checkPhoneForOrdering();
            }
            break;
        case kLoginEndedAlertTag:
            if (index == 0) {
                AccountScope::leaveToLogin(loginEndedRoad_);
            }
            break;
        case kExitAlertTag:
            if (index == 1) {
                // Ending the account logs it out of chat, as every other road does.
                AccountScope::leaveTheApplication();
                // Must come last, since it leads to the end of the process and the account has to
                // be ended before that.
                exitApplication();
            } else if (index == 0) {
                alertView.removeFromSuperview();
            }
            break;
        case kSwitchAccountAlertTag:
            if (index == 1) {
                logoutToLoginView();
            }
            break;
        default:
            break;
    }
}

// ---- Back to the login screen ----

void SideslipViewController::logoutToLoginView() {
    AccountScope::leaveToLogin(AccountScope::Road::AccountSwitch);
}

// Leaves the current screen alone, unlike the methods on either side of it; only the saved
// automatic login is turned off.
void SideslipViewController::resetAccountPlist() {
    AccountScope::turnOffSavedAutoLogin();
}

void SideslipViewController::popToLogin() {
    AccountScope::leaveToLogin(AccountScope::Road::PopToLogin);
}

void SideslipViewController::exitApplication() {
    // Without a key window there is nothing to animate and no completion to wait for, so the
    // process ends at once. Otherwise the window shrinks to empty bounds first and the completion
    // ends the process, whether or not the animation finished.
    const auto window = ui::Application::shared().keyWindow();
    if (!window) {
        os::exitProcess(0);
        return;
    }
    ui::View::transition(
        window, kExitAnimationDuration, [window] { window->setBounds({}); },
        [](bool) { os::exitProcess(0); });
}

void SideslipViewController::showLoginEndedAlert(const std::string& title, AccountScope::Road road) {
    // Keeps one login-ended alert at a time. The weak pointer is empty once the alert is
    // destroyed, and superview() is null once it is taken off the screen; either lets a new one
    // appear. If an expiry alert is showing when forceLogout runs, the second call returns here
    // and the road stays Expiry, matching the text on screen.
    if (auto showing = loginEndedAlert_.lock(); showing && showing->superview()) {
        return;
    }
    loginEndedRoad_ = road;
    // Over everything the account put on the window, so that 好 can always be reached.
    auto alert = makeAlert(title, kSideslipReloginText, "好", std::nullopt, kLoginEndedAlertTag);
    alert->showInFront();
    loginEndedAlert_ = alert;
}

void SideslipViewController::forceLogoutForTokenTimeout() {
    showLoginEndedAlert("当前账户过期", AccountScope::Road::Expiry);
}

void SideslipViewController::forceLogout() {
    // Both conditions must hold to stay silent: a visitor who has registered still gets the alert.
    if (LoginUserUtil::isVisitor() && !LoginUserUtil::isRegister()) {
        return;
    }
    showLoginEndedAlert("当前账户已在其它设备登录", AccountScope::Road::UsedElsewhere);
}

// ---- Plan-status notices of the login ----

void SideslipViewController::setLoginManager(std::shared_ptr<LoginManager> manager) {
    if (!manager) {
        return;
    }
    // The two notices exclude each other, so a login that asks for an order never shows its status
    // notice as well.
    if (loginAsksToOrderPlan(*manager)) {
        auto alert = showAlert("温馨提示", kSideslipOrderPlanText, "暂不", "现在订购", kOrderPlanAlertTag);
        alert->setIsCenter(false);
    } else {
        showLoginStatusNotice(*manager);
    }
}

// Asks the server about the current account's number, then pushes the page that fits the reply.
// Both callbacks take the waiting view down before anything else they do with the controller, so
// no later return can leave it up.
void SideslipViewController::checkPhoneForOrdering() {
    showWaitingView();
    std::weak_ptr<SideslipViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().JudgePhoneStringWithPhoneNum_successBlock_failedBolck(
        LoginUserUtil::accountOfCurrentLoginer().value_or(""),
        [weak](const nlohmann::json& reply) {
            auto container = weak.lock();
            if (!container) {
                return;
            }
            container->removeWaitingView();
            if (!isReplySuccess(reply)) {
                return;
            }
            const auto otherNet = reply.find("is_other_net");
            // Only a numeric -1 selects TipViewController. A missing field, another number or the
            // string "-1" leads to NewOrderViewController, and self-service opening starts first
            // in that case.
            const bool otherNetwork = otherNet != reply.end() && otherNet->is_number() && *otherNet == -1;
            if (!otherNetwork) {
                startSelfServiceOpening(os::UserDefaults::standard()->stringForKey("account").value_or(""));
            }
            auto next = ui::ClassRegistry::shared().createController(otherNetwork ? "TipViewController"
                                                                                  : "NewOrderViewController");
            // Either pointer may be null, when no controller was created for the name or this one
            // is in no navigation stack; nothing is pushed then.
            if (auto navigation = container->navigationController(); next && navigation) {
                navigation->pushViewController(next, true);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError& error) {
            if (auto container = weak.lock()) {
                container->removeWaitingView();
                container->showTip(requestFailureTip(error), 2);
            }
        });
}

// ---- Version check from the menu ----

void SideslipViewController::checkVersionUpdate() {
    std::weak_ptr<SideslipViewController> weak = selfAs(this);
    askForVersionUpdate([weak](const VersionUpdateOffer& offer) {
        auto container = weak.lock();
        if (!container) {
            return;
        }
        // Stored before an alert can be shown, because the click handler reads it when the user
        // accepts the update.
        container->trackViewURL_ = offer.url;
        if (!offer.isNewVersion) {
            return;
        }
        // Tested first, so an offer with both flags set is treated as forced and gets no button
        // for later.
        if (offer.forceUpdate) {
            container->showAlert(VersionUpdateOffer::kAlertTitle, offer.alertContents("请升级？"),
                                 VersionUpdateOffer::kUpgradeNowTitle, std::nullopt, kForcedUpdateAlertTag);
        } else if (offer.update) {
            container->showAlert(VersionUpdateOffer::kAlertTitle, offer.alertContents("是否升级？"),
                                 VersionUpdateOffer::kUpgradeLaterTitle, VersionUpdateOffer::kUpgradeNowTitle,
                                 kOptionalUpdateAlertTag);
        } else {
            container->showTip(VersionUpdateOffer::kLatestVersionTip, 1);
        }
    });
}

}  // namespace lumesca
