#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "api/ApiTypes.h"

namespace ui {
class Button;
}

namespace lumesca {

class BaseViewController;

// How one account screen asks for an SMS code: which request it sends, which replies it accepts and where
// a refusal's message is.
struct SmsCodeCountdownRequest {
    std::function<void(SuccessBlock, FailedBlock)> send;
    std::function<bool(const nlohmann::json& reply)> isAccepted;
    std::function<std::string(const nlohmann::json& reply)> messageOf;
    // The texts around the seconds while the button counts down.
    std::string waitTitleForward = "还剩";
    std::string waitTitleBackward = "秒";
};

// The "send SMS code, then count down" step of the account screens: the screen's waiting view while the
// request runs, then on an accepted reply the code button counts down 60 s (the request's texts around
// the seconds), on a refusal the reply's message as a 1 s tip, on a transport failure "网络异常". The screen
// and the button are held weakly: a reply after the screen went does nothing. A request the end of its
// account cancels ends the waiting view without a tip (ReplyWait).
void sendSmsCodeThenCountDown(const std::shared_ptr<BaseViewController>& screen,
                              const std::shared_ptr<ui::Button>& codeButton, SmsCodeCountdownRequest request);

}  // namespace lumesca
