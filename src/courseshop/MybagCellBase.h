#pragma once

#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
}

namespace lumesca {

class MybagCellBaseDelegate {
  public:
    virtual ~MybagCellBaseDelegate() = default;
    virtual void SelectBtnOfCell(const ui::IndexPath& indexPath) = 0;
};

// A row of the my-bag lists: one button that reports presses, with the row it shows, to the screen.
class MybagCellBase : public ui::TableViewCell {
  public:
    explicit MybagCellBase(const std::string& reuseIdentifier);
    void init() override;

    const std::shared_ptr<ui::Button>& btnButton() const { return btnButton_; }
    const ui::IndexPath& indexPath() const { return indexPath_; }

    // Subclasses call the base first, then fill their views from `item`.
    void setContent_withIndexPath(const ui::IndexPath& indexPath) { indexPath_ = indexPath; }
    void cellBtnClicled();

    std::weak_ptr<MybagCellBaseDelegate> delegate;

  private:
    std::shared_ptr<ui::Button> btnButton_;
    ui::IndexPath indexPath_{0, 0};
};

}  // namespace lumesca
