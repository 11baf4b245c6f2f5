#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class InvitationModel;

// Receives the invitation row's channel buttons: 0 WeChat, 1 QQ, 2 SMS.
class inviteButtonDelegate {
  public:
    virtual ~inviteButtonDelegate() = default;
    virtual void inviteButtonClicked_classId_className(std::int64_t channel, const std::string& classId,
                                                       const std::string& className) = 0;
};

// One class of the invitation list: its name, class code and member counts, and a button per channel.
// Main thread only.
class InvitationTableViewCell : public ui::TableViewCell {
  public:
    static constexpr int kWeChatTag = 100;
    static constexpr int kQQTag = 101;
    static constexpr int kSmsTag = 102;

    using ui::TableViewCell::TableViewCell;
    void init() override;
    static std::shared_ptr<InvitationTableViewCell> invitationWithIdentifier(const std::string& identifier);

    void setModel(std::shared_ptr<InvitationModel> model);
    const std::shared_ptr<InvitationModel>& model() const { return model_; }
    void buttonClicked(ui::Control& sender);

    std::weak_ptr<inviteButtonDelegate> delegate;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& classIdLabel() const { return classIdLabel_; }
    const std::shared_ptr<ui::Label>& memberLabel() const { return memberLabel_; }
    const std::shared_ptr<ui::Button>& wechatButton() const { return wechatButton_; }
    const std::shared_ptr<ui::Button>& qqButton() const { return qqButton_; }
    const std::shared_ptr<ui::Button>& smsButton() const { return smsButton_; }

  private:
    std::shared_ptr<ui::Button> channelButton(const char* title, int tag, double x, double insetLeft);

    std::shared_ptr<InvitationModel> model_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> classIdLabel_;
    std::shared_ptr<ui::Label> memberLabel_;
    std::shared_ptr<ui::Button> wechatButton_;
    std::shared_ptr<ui::Button> qqButton_;
    std::shared_ptr<ui::Button> smsButton_;
    std::shared_ptr<ui::View> sepLine_;
};

}  // namespace lumesca
