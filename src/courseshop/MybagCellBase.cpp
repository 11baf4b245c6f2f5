/*
 * Connects a row's button to its screen: a press reaches the delegate, if it is still alive, with
 * the index path last stored in the cell.
 */
#include "courseshop/MybagCellBase.h"

#include "platform/ui/Button.h"

namespace lumesca {

MybagCellBase::MybagCellBase(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

void MybagCellBase::init() {
    ui::TableViewCell::init();
    btnButton_ = ui::make<ui::Button>();
    // The cell owns the button and the button owns this action, so capturing the cell strongly
    // would form a cycle.
    btnButton_->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<MybagCellBase>(selfAs(this))](ui::Control&) {
                              if (const auto cell = weak.lock()) {
                                  cell->cellBtnClicled();
                              }
                          });
    // Added without a frame; subclasses place it.
    contentView()->addSubview(btnButton_);
}

void MybagCellBase::cellBtnClicled() {
    if (const auto target = delegate.lock()) {
        target->SelectBtnOfCell(indexPath_);
    }
}

}  // namespace lumesca
