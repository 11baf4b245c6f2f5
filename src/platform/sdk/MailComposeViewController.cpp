#include "platform/sdk/MailComposeViewController.h"

#include <utility>

#include "platform/sdk/ComposerView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace sdk {
void MailComposeViewController::setToRecipients(std::vector<std::string> recipients) {
    to_ = std::move(recipients);
    refreshRecipients();
}

std::string MailComposeViewController::messageBody() const {
    return bodyView_ ? bodyView_->text() : body_;
}

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    body_ = std::move(body);
    bodyIsHTML_ = isHTML;
    if (bodyView_) {
        bodyView_->setText(body_);
    }
}

void MailComposeViewController::addAttachmentData(std::string data, std::string mimeType,
                                                  std::string fileName) {
    attachments_.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
}

void MailComposeViewController::refreshRecipients() {
    if (recipientsLabel_) {
        recipientsLabel_->setText(recipientsLine(to_));
    }
}

void MailComposeViewController::loadView() {
    std::weak_ptr<MailComposeViewController> weak = selfAs(this);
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
    setTitle(subject_.empty() ? "新邮件" : subject_);
    refreshRecipients();
    setView(composer.root);
}

bool MailComposeViewController::finish(MailComposeResult result, const std::optional<std::string>& error) {
    auto delegate = mailComposeDelegate();
    if (!delegate) {
        return false;
    }
    const auto keepAlive = selfAs(this);
    delegate->mailComposeController_didFinishWithResult_error(*this, result, error);
    return true;
}

bool MailComposeViewController::send() {
    const auto& availability = ComposerAvailability::shared();
    const auto result = availability.mailSendResult();
    return finish(result, result == MailComposeResult::Failed ? availability.mailSendError() : std::nullopt);
}

bool MailComposeViewController::saveDraft() {
    return finish(MailComposeResult::Saved, std::nullopt);
}

bool MailComposeViewController::cancel() {
    return finish(MailComposeResult::Cancelled, std::nullopt);
}

}  // namespace sdk
