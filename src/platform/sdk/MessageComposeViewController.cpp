/*
 * Holds an SMS draft's recipients and reports how the composer was left: sending and cancelling
 * both go through finish(), which returns false when the weakly held delegate is gone.
 */
#include "platform/sdk/MessageComposeViewController.h"

#include <utility>

namespace sdk {
void MessageComposeViewController::setRecipients(std::vector<std::string> recipients) {
    recipients_ = std::move(recipients);
    refreshRecipients();
}

std::string MessageComposeViewController::body() const {
    return editedBody();
}

void MessageComposeViewController::setBody(std::string body) {
    replaceBody(std::move(body));
}

bool MessageComposeViewController::finish(MessageComposeResult result) {
    auto delegate = messageComposeDelegate();
    if (!delegate) {
        return false;
    }
    // Keeps the composer alive through the call, even if the delegate releases it while dismissing
    // it.
    const auto keepAlive = selfAs(this);
    delegate->messageComposeViewController_didFinishWithResult(*this, result);
    return true;
}

bool MessageComposeViewController::send() {
    return finish(ComposerAvailability::shared().textSendResult());
}

bool MessageComposeViewController::cancel() {
    return finish(MessageComposeResult::Cancelled);
}

}  // namespace sdk
