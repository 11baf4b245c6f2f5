/*
 * Hands the receiver to the application's delegate if that implements WeChatAnswerHolder, and
 * otherwise does nothing.
 */
#include "screens/WeChatAnswerHolder.h"

#include "platform/ui/Application.h"

namespace lumesca {

void routeWeChatAnswerTo(std::weak_ptr<sdk::WeChatDelegate> receiver) {
    if (const auto holder = std::dynamic_pointer_cast<WeChatAnswerHolder>(ui::Application::shared().delegate())) {
        holder->setWXdelegate(std::move(receiver));
    }
}

}  // namespace lumesca
