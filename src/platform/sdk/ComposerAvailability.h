#pragma once

#include <optional>
#include <string>

namespace sdk {

enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };
enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

// What the phone offers the SMS and mail composers, set by tests: whether it can send text messages, whether
// a mail account is set up, whether the mail composer exists at all, and how sending turns out. The
// reference phone can do all of it and every send goes through. Main thread only.
class ComposerAvailability {
  public:
    static ComposerAvailability& shared();

    bool canSendText() const { return canSendText_; }
    void setCanSendText(bool can) { canSendText_ = can; }
    bool canSendMail() const { return canSendMail_; }
    void setCanSendMail(bool can) { canSendMail_ = can; }
    bool isMailComposerPresent() const { return mailComposerPresent_; }
    void setMailComposerPresent(bool present) { mailComposerPresent_ = present; }

    // What pressing "send" in a composer reports.
    MessageComposeResult textSendResult() const { return textSendResult_; }
    void setTextSendResult(MessageComposeResult result) { textSendResult_ = result; }
    MailComposeResult mailSendResult() const { return mailSendResult_; }
    // The error that goes with a failed mail.
    const std::optional<std::string>& mailSendError() const { return mailSendError_; }
    void setMailSendResult(MailComposeResult result, std::optional<std::string> error = std::nullopt);

    void reset();

  private:
    ComposerAvailability() = default;

    bool canSendText_ = true;
    bool canSendMail_ = true;
    bool mailComposerPresent_ = true;
    MessageComposeResult textSendResult_ = MessageComposeResult::Sent;
    MailComposeResult mailSendResult_ = MailComposeResult::Sent;
    std::optional<std::string> mailSendError_;
};

}  // namespace sdk
