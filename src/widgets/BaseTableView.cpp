#include "widgets/BaseTableView.h"

#include "platform/ui/Gestures.h"

namespace lumesca {

void BaseTableView::init() {
    TableView::init();
    // The table's touches: a finger on it, on a row or between rows, reaches this and not the rows.
    auto touch = ui::make<ui::TapGestureRecognizer>();
    touch->addTarget(this, [weak = std::weak_ptr<BaseTableView>(selfAs(this))](ui::GestureRecognizer&) {
        if (const auto table = weak.lock()) {
            table->touchesBegan_withEvent();
        }
    });
    addGestureRecognizer(touch);
}

void BaseTableView::touchesBegan_withEvent() {
    if (const auto owner = m_delegate()) {
        owner->onHideBoardKey();
    }
}

}  // namespace lumesca
