/*
 * Holds a mail's recipients, body and attachments, and reports how the composer was left. Sending,
 * saving a draft and cancelling each pick a result and pass it through finish() to the weakly held
 * delegate; the composer does not dismiss itself.
 */
#include "platform/sdk/MailComposeViewController.h"

#include <utility>

namespace sdk {
// Stored before the refresh because shownRecipients() returns to_; cc recipients are not part of
// it and need no refresh.
void MailComposeViewController::setToRecipients(std::vector<std::string> recipients) {
    to_ = std::move(recipients);
    refreshRecipients();
}

std::string MailComposeViewController::messageBody() const {
    return editedBody();
}

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    bodyIsHTML_ = isHTML;
    replaceBody(std::move(body));
}

void MailComposeViewController::addAttachmentData(std::string data, std::string mimeType,
                                                  std::string fileName) {
    attachments_.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
}

std::string MailComposeViewController::composerTitle() const {
    return subject_.empty() ? "新邮件" : subject_;
}

bool MailComposeViewController::finish(MailComposeResult result, const std::optional<std::string>& error) {
    auto delegate = mailComposeDelegate();
    if (!delegate) {
        return false;
    }
    // A delegate that dismisses the composer may drop its last other owner, so this reference
    // lasts until the call returns.
    const auto keepAlive = selfAs(this);
    delegate->mailComposeController_didFinishWithResult_error(*this, result, error);
    return true;
}

bool MailComposeViewController::send() {
    const auto& availability = ComposerAvailability::shared();
    const auto result = availability.mailSendResult();
    // Only a failed send carries an error.
    return finish(result, result == MailComposeResult::Failed ? availability.mailSendError() : std::nullopt);
}

bool MailComposeViewController::saveDraft() {
    return finish(MailComposeResult::Saved, std::nullopt);
}

bool MailComposeViewController::cancel() {
    return finish(MailComposeResult::Cancelled, std::nullopt);
}

}  // namespace sdk
