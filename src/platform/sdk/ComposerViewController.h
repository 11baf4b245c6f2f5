#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {
class Label;
class TextView;
}  // namespace ui

namespace sdk {

// What the mail and SMS composers share: the body the app prepares and the person edits, the recipients
// line, and the screen whose "取消" and send buttons call cancel() and send(). Each composer names its own
// delegate and result, so those stay with it.
class ComposerViewController : public ui::ViewController {
  public:
    // The person pressing the send button or "取消"; false when no delegate hears it.
    virtual bool send() = 0;
    virtual bool cancel() = 0;

    void loadView() override;

  protected:
    // The body as it stands, with the person's edits once the screen is loaded.
    std::string editedBody() const;
    void replaceBody(std::string body);
    // Shows the recipients once the screen is loaded; before that loadView() shows them.
    void refreshRecipients();

    virtual std::string composerTitle() const = 0;
    virtual const std::vector<std::string>& shownRecipients() const = 0;

  private:
    std::string body_;
    std::shared_ptr<ui::Label> recipientsLabel_;
    std::shared_ptr<ui::TextView> bodyView_;
};

}  // namespace sdk
