#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// One row of the personal-detail editor: the label, the value, a role badge and the edit arrow. After a
// refused submit the labels of required rows left blank turn red.
class EditdetailCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "EditCell";
    static constexpr double kRoleWidth = 40;

    EditdetailCell();
    void init() override;

    void setData_ItemValue_BeEdit_Role_isRedName(const std::string& name, const std::string& value, bool canEdit,
                                                 const std::string& role, bool isRedName);
    // Whether a row with that label and value is a required one left blank.
    static bool isBlankRequiredRow(const std::string& name, const std::string& value);

    const std::shared_ptr<ui::Label>& labName() const { return labName_; }
    const std::shared_ptr<ui::Label>& labValue() const { return labValue_; }
    const std::shared_ptr<ui::Label>& labRole() const { return labRole_; }
    const std::shared_ptr<ui::ImageView>& imgCanEdit() const { return imgCanEdit_; }

  private:
    std::shared_ptr<ui::Label> labName_;
    std::shared_ptr<ui::Label> labValue_;
    std::shared_ptr<ui::Label> labRole_;
    std::shared_ptr<ui::ImageView> imgCanEdit_;
};

}  // namespace lumesca
