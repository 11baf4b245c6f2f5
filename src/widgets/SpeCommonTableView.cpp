/*
 * Creates list tables and attaches their refresh controls. The factories build on
 * initWithFrame_style for the bare table and pass each wanted control through bind, which links it
 * to the table and stores it; a control not asked for leaves its slot null.
 */
#include "widgets/SpeCommonTableView.h"

#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {

std::shared_ptr<SpeCommonTableView> SpeCommonTableView::
    initWithFrame_Style_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar_withViewController(
        ui::Rect frame, ui::TableViewStyle style, bool pullDown, bool pullUpLoadMore, bool /*bottomBar*/,
        std::weak_ptr<sdk::RefreshViewDelegate> controller) {
    auto table = initWithFrame_style(frame, style);
    if (pullDown) {
        // Binding waits until the table has been made, because bind needs a shared pointer to it,
        // which a constructor could not supply yet.
        table->bind(table->header_, ui::make<sdk::RefreshHeaderView>(), controller);
    }
    if (pullUpLoadMore) {
        table->bind(table->footer_, ui::make<sdk::RefreshFooterView>(), controller);
    }
    return table;
}

std::shared_ptr<SpeCommonTableView> SpeCommonTableView::initWithFrame_style(ui::Rect frame,
                                                                            ui::TableViewStyle style) {
    return ui::make<SpeCommonTableView>(frame, style);
}

std::shared_ptr<SpeCommonTableView> SpeCommonTableView::initWithFrame(ui::Rect frame) {
    auto table = initWithFrame_style(frame, ui::TableViewStyle::Plain);
    auto header = ui::ClassRegistry::shared().create<sdk::RefreshHeaderView>("ChatRefreshHeaderView");
    // The registry may give no header, so the plain one stands in and header_ is set either way.
    table->bind(table->header_, header ? std::move(header) : ui::make<sdk::RefreshHeaderView>(), {});
    return table;
}

void SpeCommonTableView::bind(std::shared_ptr<sdk::RefreshBaseView>& slot,
                              std::shared_ptr<sdk::RefreshBaseView> control,
                              std::weak_ptr<sdk::RefreshViewDelegate> delegate) {
    control->attachTo(std::static_pointer_cast<ui::ScrollView>(selfAs(this)));
    // The delegate is held weakly, so the control does not keep its controller alive.
    control->setDelegate(std::move(delegate));
    slot = std::move(control);
}

}  // namespace lumesca
