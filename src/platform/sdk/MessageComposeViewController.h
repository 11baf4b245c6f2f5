#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ComposerAvailability.h"
#include "platform/ui/Color.h"
#include "platform/sdk/ComposerViewController.h"

namespace sdk {

class MessageComposeViewController;

// Told how the person left the SMS composer; it dismisses the composer.
class MessageComposeViewControllerDelegate {
  public:
    virtual ~MessageComposeViewControllerDelegate() = default;
    virtual void messageComposeViewController_didFinishWithResult(MessageComposeViewController& controller,
                                                                  MessageComposeResult result) = 0;
};

// The system's SMS composer: the app prepares recipients and a body and presents it; the person edits the
// body and presses "取消" or "发送", and the delegate hears the result (sending reports
// ComposerAvailability's text send result). Check canSendText() before making one.
class MessageComposeViewController : public ComposerViewController {
  public:
    static bool canSendText() { return ComposerAvailability::shared().canSendText(); }

    const std::vector<std::string>& recipients() const { return recipients_; }
    void setRecipients(std::vector<std::string> recipients);
    // The body as it stands, with the person's edits.
    std::string body() const;
    void setBody(std::string body);

    void setMessageComposeDelegate(std::weak_ptr<MessageComposeViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<MessageComposeViewControllerDelegate> messageComposeDelegate() const {
        return delegate_.lock();
    }

    const std::optional<ui::Color>& navigationBarTintColor() const { return barTint_; }
    void setNavigationBarTintColor(std::optional<ui::Color> color) { barTint_ = color; }

    // The person pressing "发送" or "取消"; false when no delegate hears it.
    bool send() override;
    bool cancel() override;

  protected:
    std::string composerTitle() const override { return "新信息"; }
    const std::vector<std::string>& shownRecipients() const override { return recipients_; }

  private:
    bool finish(MessageComposeResult result);

    std::vector<std::string> recipients_;
    std::optional<ui::Color> barTint_;
    std::weak_ptr<MessageComposeViewControllerDelegate> delegate_;
};

}  // namespace sdk
