#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace lumesca {

class ADTIMContacter;
class ClassIconImageView;

// A row of the batch invitation: avatar, name, and a checkbox for a contact who never used the client, or
// "已邀请" for one already invited. Main thread only.
class InviteTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "ChatHis";
    static constexpr const char* kUncheckedImage = "Add_Recipient_Image_Nomarl@2x";
    static constexpr const char* kCheckedImage = "Add_Recipient_Image_Press@2x";

    InviteTableViewCell();
    void init() override;

    void setValueData(const ADTIMContacter& contact);
    // Flips the checkbox; answers its new state.
    bool CellSelected();
    void setSelected(bool selected, bool animated) override;

    const std::shared_ptr<ui::Button>& checkbox() const { return checkbox_; }
    const std::shared_ptr<ui::Label>& invitedLabel() const { return invitedLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ClassIconImageView>& head() const { return head_; }

  private:
    std::shared_ptr<ui::Button> checkbox_;
    std::shared_ptr<ui::Label> invitedLabel_;
    std::shared_ptr<ClassIconImageView> head_;
    std::shared_ptr<ui::Label> nameLabel_;
};

}  // namespace lumesca
