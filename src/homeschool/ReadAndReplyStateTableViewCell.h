#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class MemberReadStateModel;

// Hears the buttons of an open member row, with the member's phone.
class ReadAndReplyStateTableViewCellDelegate {
  public:
    virtual ~ReadAndReplyStateTableViewCellDelegate() = default;
    virtual void sendMessageReadAndReplyStateTableViewCellDelegate(const std::string& phone) = 0;
    virtual void callPhoneReadAndReplyStateTableViewCellDelegate(const std::string& phone) = 0;
};

// One member of the read or reply page: name and state; open (the member's `isSelected`), it also offers
// "发消息" and "打电话". Views are made on first use. Main thread only.
class ReadAndReplyStateTableViewCell : public ui::TableViewCell {
  public:
    static constexpr double kClosedHeight = 44;
    static constexpr double kOpenHeight = 88;

    using ui::TableViewCell::TableViewCell;

    void setDelegate(std::weak_ptr<ReadAndReplyStateTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // "已读" / "未读".
    void creatReadStateCellItem(std::shared_ptr<MemberReadStateModel> member);
    // "已回" / "未回".
    void creatReplyStateCellItem(std::shared_ptr<MemberReadStateModel> member);
    // A sample row nothing shows.
    void creatScoreDetailCellItem();

    void sendSMSBtnAction(ui::Control& sender);
    void callPhoneBtnAction(ui::Control& sender);

    const std::shared_ptr<MemberReadStateModel>& memberMessageDto() const { return memberMessageDto_; }
    const std::shared_ptr<ui::Label>& memberNameLabel();
    const std::shared_ptr<ui::Label>& currentStateLabel();
    const std::shared_ptr<ui::ImageView>& verticalLine();
    const std::shared_ptr<ui::ImageView>& horizontalLine();
    const std::shared_ptr<ui::Button>& sendSMSBtn();
    const std::shared_ptr<ui::Button>& callPhoneBtn();

  private:
    void fill(std::shared_ptr<MemberReadStateModel> member, const char* yes, const char* no);
    void layOutRow(const std::string& name, const std::string& state, const ui::Color& stateColour, bool open);

    std::weak_ptr<ReadAndReplyStateTableViewCellDelegate> delegate_;
    std::shared_ptr<MemberReadStateModel> memberMessageDto_;
    std::shared_ptr<ui::Label> memberNameLabel_;
    std::shared_ptr<ui::Label> currentStateLabel_;
    std::shared_ptr<ui::ImageView> verticalLine_;
    std::shared_ptr<ui::ImageView> horizontalLine_;
    std::shared_ptr<ui::Button> sendSMSBtn_;
    std::shared_ptr<ui::Button> callPhoneBtn_;
};

}  // namespace lumesca
