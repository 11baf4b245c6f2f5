#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ComposerAvailability.h"
#include "platform/sdk/ComposerViewController.h"

namespace sdk {

class MailComposeViewController;

// Told how the person left the mail composer, with the error of a failed send; it dismisses the composer.
class MailComposeViewControllerDelegate {
  public:
    virtual ~MailComposeViewControllerDelegate() = default;
    virtual void mailComposeController_didFinishWithResult_error(MailComposeViewController& controller,
                                                                 MailComposeResult result,
                                                                 const std::optional<std::string>& error) = 0;
};

struct MailAttachment {
    std::string data;
    std::string mimeType;
    std::string fileName;
    bool operator==(const MailAttachment&) const = default;
};

// The system's mail composer: the app sets the subject, recipients, body and attachments and presents it;
// the person cancels, saves a draft or sends, and the delegate hears the result (sending reports
// ComposerAvailability's mail send result). Check isComposerPresent() and canSendMail() first.
class MailComposeViewController : public ComposerViewController {
  public:
    static bool isComposerPresent() { return ComposerAvailability::shared().isMailComposerPresent(); }
    static bool canSendMail() { return ComposerAvailability::shared().canSendMail(); }

    const std::string& subject() const { return subject_; }
    void setSubject(std::string subject) { subject_ = std::move(subject); }
    const std::vector<std::string>& toRecipients() const { return to_; }
    void setToRecipients(std::vector<std::string> recipients);
    const std::vector<std::string>& ccRecipients() const { return cc_; }
    void setCcRecipients(std::vector<std::string> recipients) { cc_ = std::move(recipients); }
    // The body as it stands, with the person's edits.
    std::string messageBody() const;
    bool isBodyHTML() const { return bodyIsHTML_; }
    void setMessageBody(std::string body, bool isHTML);
    void addAttachmentData(std::string data, std::string mimeType, std::string fileName);
    const std::vector<MailAttachment>& attachments() const { return attachments_; }

    void setMailComposeDelegate(std::weak_ptr<MailComposeViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<MailComposeViewControllerDelegate> mailComposeDelegate() const {
        return delegate_.lock();
    }

    // The person's choices; false when no delegate hears them.
    bool send() override;
    bool saveDraft();
    bool cancel() override;

  protected:
    std::string composerTitle() const override;
    const std::vector<std::string>& shownRecipients() const override { return to_; }

  private:
    bool finish(MailComposeResult result, const std::optional<std::string>& error);

    std::string subject_;
    std::vector<std::string> to_;
    std::vector<std::string> cc_;
    bool bodyIsHTML_ = false;
    std::vector<MailAttachment> attachments_;
    std::weak_ptr<MailComposeViewControllerDelegate> delegate_;
};

}  // namespace sdk
