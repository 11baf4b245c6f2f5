/*
 * Answers the system's events after launch: moves to and from the background, phone calls, return
 * URLs and termination. Leaving the foreground renews a background task and the call handler, and
 * returning renews the handler again. backgroundTask_ links startBackgroundTask with the expiry
 * handler, which clears it. Call watching needs the call centre that the launch sequence creates.
 */
#include "frame/AppDelegate.h"

#include "api/HttpConnctionManager.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "platform/net/HttpClient.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/URLOpener.h"
#include "platform/sdk/CallCenter.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Window.h"
#include "screens/IMServerManagerInterface.h"
#include "screens/NewsDetailSharedResponder.h"

namespace lumesca {

AppDelegate::AppDelegate(std::shared_ptr<net::HttpClient> startupClient)
    : startupClient_(std::move(startupClient)) {
    // The class works its device model out when it is first made, as the phone's did when it was loaded.
    static_cast<void>(deviceModel());
}

AppDelegate::~AppDelegate() = default;

// ---- Background and foreground ----

void AppDelegate::willResignActive(ui::Application&) {
    startBackgroundTask();
    detectCall();
}

// The system normally sends this after willResignActive, so leaving the app begins two tasks in a
// row; the second call of startBackgroundTask ends the first task.
void AppDelegate::didEnterBackground(ui::Application&) {
    startBackgroundTask();
    detectCall();
}

void AppDelegate::didBecomeActive(ui::Application&) {
    detectCall();
}

void AppDelegate::willEnterForeground(ui::Application& application) {
    // Setting a non-zero number first makes the system drop the delivered notifications with the badge.
    application.setApplicationIconBadgeNumber(1);
    application.setApplicationIconBadgeNumber(0);
}

void AppDelegate::willTerminate(ui::Application&) {
    // Without a chat instance there is no session to log out of, so termination goes on with
    // nothing to do.
    if (auto* chat = IMServerManagerInterface::sharedInstance()) {
        chat->logoutFromIMServer();
    }
}

void AppDelegate::onlineConfigCallBack(const os::Notification& note) {
    LOG_DEBUG("online config has fininshed and note = {}", textForm(note.userInfo));
}

ui::InterfaceOrientationMask AppDelegate::supportedInterfaceOrientationsForWindow(const ui::Window&) const {
    return ui::InterfaceOrientationMask::AllButUpsideDown;
}

void AppDelegate::startBackgroundTask() {
    auto& application = ui::Application::shared();
    // Kept before the member is overwritten. The new task is begun before the old one ends, which
    // leaves no gap: with 7 running and 8 granted, 8 is stored and then 7 is ended.
    const auto previous = backgroundTask_;
    // The weak pointer keeps the handler from holding the delegate alive. The handler reads the id
    // from the member because the id is not known until this call returns.
    backgroundTask_ = application.beginBackgroundTask([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            ui::Application::shared().endBackgroundTask(self->backgroundTask_);
            self->backgroundTask_ = ui::Application::kInvalidBackgroundTask;
        }
    });
    // Only the newest task is ever ended by its handler; an older one would otherwise run to its limit.
    if (previous != ui::Application::kInvalidBackgroundTask && previous != backgroundTask_) {
        application.endBackgroundTask(previous);
    }
    if (backgroundTask_ == ui::Application::kInvalidBackgroundTask) {
        LOG_DEBUG("beginground error");
    } else {
        LOG_DEBUG("成功申请20分钟执行时间");
    }
}

// ---- Phone calls ----

void AppDelegate::detectCall() {
    // Empty until launch has created the call centre, so an earlier event installs nothing.
    if (!callCenter_) {
        return;
    }
    callCenter_->setCallEventHandler([](const sdk::Call& call) {
        switch (call.state) {
            case sdk::CallState::Disconnected:
                LOG_DEBUG("Call has been disconnected");
                // Reports every disconnection, answered or not, since no earlier state is
                // remembered. Both callbacks are empty, so the outcome changes nothing here.
                HttpConnctionManager::sharedInstance().makeCallTrusted_failedBolck(
                    [](const nlohmann::json&) {}, [](const ApiOperationPtr&, const ApiError&) {});
                break;
            case sdk::CallState::Connected:
                LOG_DEBUG("Call has just been connected");
                break;
            case sdk::CallState::Incoming:
                LOG_DEBUG("Call is incoming");
                break;
            case sdk::CallState::Dialing:
                LOG_DEBUG("call is dialing");
                break;
        }
    });
}

// ---- Return URLs ----

bool AppDelegate::openURL(ui::Application&, const std::string& url, const std::string&) {
    const std::string scheme = os::URLOpener::schemeOf(url);
    LOG_DEBUG("url.scheme = {}", scheme);
    if (scheme == kWeChatAppId) {
        // Held weakly, so it is empty once the share screen is gone; the shared responder then
        // hears the answer.
        auto responder = WXdelegate();
        if (!responder) {
            responder = NewsDetailSharedResponder::sharedInstance();
        }
        return sdk::WeChatApi::shared().handleOpenURL(url, responder);
    }
    if (scheme == kQQScheme) {
        return sdk::QQApi::shared().handleOpenURL(url);
    }
    // Any other scheme is reported as handled, with no further action.
    return true;
}

}  // namespace lumesca
