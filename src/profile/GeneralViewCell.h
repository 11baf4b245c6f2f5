#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
class Switch;
}  // namespace ui

namespace lumesca {

// One switch row of the notification settings: the title at the left, the switch at the right.
class GeneralViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "generalCell";

    GeneralViewCell();
    void init() override;

    const std::shared_ptr<ui::Label>& cellNameLabel() const { return cellNameLabel_; }
    const std::shared_ptr<ui::Switch>& settingTableViewCellSwitch() const { return switch_; }

  private:
    std::shared_ptr<ui::Label> cellNameLabel_;
    std::shared_ptr<ui::Switch> switch_;
};

}  // namespace lumesca
