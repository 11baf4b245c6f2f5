#pragma once

#include <memory>

#include "platform/ui/TableView.h"

namespace sdk {
class RefreshBaseView;
class RefreshViewDelegate;
}  // namespace sdk

namespace lumesca {

// The table of the list screens, with an optional pull-down header (refresh) and pull-up footer (load
// more) bound to it for its whole life.
class SpeCommonTableView : public ui::TableView {
  public:
    // The controls asked for, each reporting to `controller`. The bottom-bar flag is the owner's business
    // (it leaves room below the table); the table takes it and does nothing with it.
    static std::shared_ptr<SpeCommonTableView>
    initWithFrame_Style_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar_withViewController(
        ui::Rect frame, ui::TableViewStyle style, bool pullDown, bool pullUpLoadMore, bool bottomBar,
        std::weak_ptr<sdk::RefreshViewDelegate> controller);
    // No controls.
    static std::shared_ptr<SpeCommonTableView> initWithFrame_style(ui::Rect frame, ui::TableViewStyle style);
    // A plain table with the chat's history header ("ChatRefreshHeaderView", from the class registry; a
    // plain pull-down header where the chat screens are not linked in) and no delegate: the chat screen
    // that owns the table drives the header.
    static std::shared_ptr<SpeCommonTableView> initWithFrame(ui::Rect frame);

    using ui::TableView::TableView;

    const std::shared_ptr<sdk::RefreshBaseView>& _header() const { return header_; }
    const std::shared_ptr<sdk::RefreshBaseView>& _footer() const { return footer_; }

  private:
    void bind(std::shared_ptr<sdk::RefreshBaseView>& slot, std::shared_ptr<sdk::RefreshBaseView> control,
              std::weak_ptr<sdk::RefreshViewDelegate> delegate);

    std::shared_ptr<sdk::RefreshBaseView> header_;
    std::shared_ptr<sdk::RefreshBaseView> footer_;
};

}  // namespace lumesca
