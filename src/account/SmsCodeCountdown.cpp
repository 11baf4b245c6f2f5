/*
 * Runs one SMS code request for an account screen and turns its outcome into a countdown or a tip.
 * The caller supplies the request and the functions that judge its reply, while this code handles
 * the waiting view, the button and the messages. Either handler first marks the wait as answered,
 * then works only if the screen still exists.
 */
#include "account/SmsCodeCountdown.h"

#include <nlohmann/json.hpp>

#include "account/ReplyWait.h"
#include "foundation/ButtonExpand.h"
#include "platform/ui/Button.h"
#include "screens/BaseViewController.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

namespace {

constexpr int kSmsCodeCountdownSeconds = 60;
constexpr int kSmsCodeCountdownTipSeconds = 1;

void smsCodeCountdownTip(BaseViewController& screen, const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, screen.view(),
                                                                    kSmsCodeCountdownTipSeconds);
}

}  // namespace

void sendSmsCodeThenCountDown(const std::shared_ptr<BaseViewController>& screen,
                              const std::shared_ptr<ui::Button>& codeButton,
                              SmsCodeCountdownRequest request) {
    // Checked before the waiting view goes up, because without a request no handler would take it
    // down again.
    if (!screen || !request.send) {
        return;
    }
    screen->showWaitingView();
    std::weak_ptr<BaseViewController> weakScreen = screen;
    std::weak_ptr<ui::Button> weakButton = codeButton;
    // These members are moved out for the handler, but send stays in the request because it is
    // called below.
    auto isAccepted = std::move(request.isAccepted);
    auto messageOf = std::move(request.messageOf);
    const ReplyWait wait([weakScreen] {
        if (const auto strong = weakScreen.lock()) {
            strong->removeWaitingView();
        }
    });
    request.send(
        [weakScreen, weakButton, isAccepted, messageOf, wait, forward = std::move(request.waitTitleForward),
         backward = std::move(request.waitTitleBackward)](const nlohmann::json& reply) {
            wait.replied();
            const auto strong = weakScreen.lock();
            if (!strong) {
                return;
            }
            strong->removeWaitingView();
            // Without an isAccepted function every reply counts as a refusal.
            if (isAccepted && isAccepted(reply)) {
                // The button can be gone while the screen remains; an accepted reply then ends
                // with no countdown and no tip.
                if (const auto button = weakButton.lock()) {
                    ButtonExpand::countDownWithStartTime_waitTitleForward_backward(
                        button, kSmsCodeCountdownSeconds, forward, backward);
                }
                return;
            }
            // Without messageOf the tip's text is empty.
            smsCodeCountdownTip(*strong, messageOf ? messageOf(reply) : std::string());
        },
        [weakScreen, wait](const ApiOperationPtr&, const ApiError&) {
            wait.replied();
            if (const auto strong = weakScreen.lock()) {
                strong->removeWaitingView();
                smsCodeCountdownTip(*strong, "网络异常");
            }
        });
}

}  // namespace lumesca
