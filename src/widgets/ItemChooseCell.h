#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "widgets/ItemChooseModel.h"

namespace ui {
class Label;
}

namespace lumesca {

// One row of the item chooser: the entry's text centred in dark grey, over a
// thin line.
class ItemChooseCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "ChooseCell";

    ItemChooseCell() : TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
    void init() override;

    // Keeps the entry and shows its text, after "<name>的" where a name is given.
    void setModel_strName(const ItemChooseModel& model, const std::optional<std::string>& name);
    const ItemChooseModel& model() const { return model_; }
    const std::shared_ptr<ui::Label>& labData() const { return labData_; }

    void layoutSubviews() override;

  private:
    ItemChooseModel model_;
    std::shared_ptr<ui::Label> labData_;
    std::shared_ptr<ui::View> line_;
};

}  // namespace lumesca
