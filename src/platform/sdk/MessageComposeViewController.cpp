#include "platform/sdk/MessageComposeViewController.h"

#include <utility>

#include "platform/sdk/ComposerView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace sdk {
void MessageComposeViewController::setRecipients(std::vector<std::string> recipients) {
    recipients_ = std::move(recipients);
    refreshRecipients();
}

std::string MessageComposeViewController::body() const {
    return bodyView_ ? bodyView_->text() : body_;
}

void MessageComposeViewController::setBody(std::string body) {
    body_ = std::move(body);
    if (bodyView_) {
        bodyView_->setText(body_);
    }
}

void MessageComposeViewController::refreshRecipients() {
    if (recipientsLabel_) {
        recipientsLabel_->setText(recipientsLine(recipients_));
    }
}

void MessageComposeViewController::loadView() {
    std::weak_ptr<MessageComposeViewController> weak = selfAs(this);
    auto composer = makeComposerView(
        body_,
        [weak] {
            if (auto self = weak.lock()) {
                self->cancel();
            }
        },
        [weak] {
            if (auto self = weak.lock()) {
                self->send();
            }
        });
    recipientsLabel_ = composer.recipients;
    bodyView_ = composer.body;
    setTitle("新信息");
    refreshRecipients();
    setView(composer.root);
}

bool MessageComposeViewController::finish(MessageComposeResult result) {
    auto delegate = messageComposeDelegate();
    if (!delegate) {
        return false;
    }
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
