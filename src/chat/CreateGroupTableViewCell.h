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

// A contact of the group-creation list: avatar, name and a check box that each selection of the row
// flips. Main thread only.
class CreateGroupTableViewCell : public ui::TableViewCell {
  public:
    using ui::TableViewCell::TableViewCell;
    void init() override;

    void setValueData(const ADTIMContacter& contact);
    void setSelected(bool selected, bool animated = false) override;
    // Flips the check box and returns its new state.
    bool CellSelected();

    const std::shared_ptr<ui::Button>& m_cbxSelect() const { return checkBox_; }
    const std::shared_ptr<ClassIconImageView>& m_head() const { return head_; }
    const std::shared_ptr<ui::Label>& m_labName() const { return nameLabel_; }

  private:
    std::shared_ptr<ui::Button> checkBox_;
    std::shared_ptr<ClassIconImageView> head_;
    std::shared_ptr<ui::Label> nameLabel_;
};

}  // namespace lumesca
