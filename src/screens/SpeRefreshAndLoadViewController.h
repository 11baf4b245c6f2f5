#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/PagedListOwner.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/TableView.h"
#include "screens/BaseViewController.h"

namespace os {
class Timer;
}

namespace lumesca {

class EmptyTipView;
class SpeCommonTableView;

// The base of the list screens with pull-to-refresh: a base screen that owns one SpeCommonTableView with
// an optional pull-down header (reload from the top) and pull-up footer (load more rows). Each begun
// refresh becomes one call of requestData(isHeader); the subclass sends its request and, reply in (or
// failed), calls reloadDataAndStopIndicator. A list with a header asks for its first page by itself on the
// first turn of the main loop after its view loads, and a refresh whose reply never comes is ended 30 s
// after the latest refresh began.
//
// The table and its controls are made while the screen is created, and the view loads then too: a
// subclass's viewDidLoad runs inside SpeRefreshAndLoadViewController::init(), before the rest of the
// subclass's own init(). Subclasses choose their table with one of the two option makers:
//
//     NoticeList() : SpeRefreshAndLoadViewController(
//         initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
//             ui::TableViewStyle::Plain, true, true, false)) {}
class SpeRefreshAndLoadViewController : public BaseViewController,
                                        public sdk::RefreshViewDelegate,
                                        public PagedListOwner {
  public:
    static constexpr double kRefreshTimeout = 30;
    static constexpr double kBottomBarHeight = 50;
    static constexpr double kStatusBarHeight = 20;
    static constexpr const char* kOrderEmptyTip = "暂无订单,下拉刷新";

    struct Options {
        ui::TableViewStyle style = ui::TableViewStyle::Plain;
        bool pullDown = false;
        bool pullUpLoadMore = false;
        // Leaves 50 points below the table for a bar of the subclass's.
        bool bottomBar = false;
        // Puts the table below a bar of this height under the status bar, instead of below the base
        // screen's bar; the row stores are then left unset.
        std::optional<int> navigationHeight;
    };

    // The table below the base screen's bar, and the row stores made empty.
    static Options initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
        ui::TableViewStyle style, bool pullDown, bool pullUpLoadMore, bool bottomBar);
    // The table below a bar `navHeight` points high under the status bar; no row stores.
    static Options
    initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar_withIsCustomNavigatiionHeight(
        ui::TableViewStyle style, bool pullDown, bool pullUpLoadMore, bool bottomBar, int navHeight);

    explicit SpeRefreshAndLoadViewController(Options options);
    ~SpeRefreshAndLoadViewController() override;

    void init() override;
    void viewDidLoad() override;

    // ---- The refresh cycle ----
    void refreshViewBeginRefreshing(sdk::RefreshBaseView& refreshView) override;
    // The hook: true to reload from the top, false to load more. Does nothing here.
    virtual void requestData(bool /*isHeader*/) {}
    // Whether the header starts refreshing as soon as the view loads. A screen that starts its first refresh
    // itself (when it is first shown) answers false, or the deferred start could land after that refresh's
    // reply and load the same page a second time.
    virtual bool refreshesWhenLoaded() const { return true; }
    // Ends both controls' refreshing and reloads the table.
    void reloadDeals();
    void reloadDataAndStopIndicator() { reloadDeals(); }
    // The list switched to another key (a label, an order, a tab, a class, a child, a filter, a search): every
    // paged list given starts over (its rows go, with every page on its way), and the table reloads and shows
    // its top, not the place the rows of what the person left were scrolled to. Every switch of a list goes
    // through here; a list whose key changed through `PagedList::switchTo` has started over already.
    template <class... Lists>
    void showSwitchedList(Lists&... lists) {
        (lists.startOver(), ...);
        showListFromTop();
    }
    // A next page that landed added nothing though the list goes on: the pull-up asks the following page,
    // its footer turning again.
    void askFollowingPage() override;
    // Ends the header's refreshing.
    void endRefreshing();
    // A reload from the top (with the empty view taken away) when the sender is a plain pull-down
    // header; a load of more rows otherwise.
    void startRequestData(const ui::View* sender);

    // ---- Side menu ----
    void onShowSliderView() override;
    void Swipe(ui::GestureRecognizer& gesture);

    // ---- Empty state: m_emptyView, over the table ----
    void removeEmptyView() override;
    void showEmptyWith(const std::string& tip) override;
    void showOrderEmptyView();
    void showEmptyView();

    const std::shared_ptr<SpeCommonTableView>& tableView() const { return tableView_; }

    // The row stores, for subclasses that use them.
    std::optional<std::vector<std::any>> meDataSource;
    std::optional<std::vector<std::any>> otherDataSource;
    std::optional<std::map<std::string, std::any>> allDataSource;
    std::optional<std::vector<std::any>> m_arrData;
    std::shared_ptr<EmptyTipView> m_emptyView;
    std::optional<std::string> userName;

  private:
    void showListFromTop();
    ui::Rect tableFrame() const;
    void scheduleRefreshTimeout();
    // Below the table's header view, down to the table's bottom, in the table's coordinates.
    ui::Rect emptyViewFrame() const;
    // Keeps the view as m_emptyView and lays it over the table, unless it is on the screen already.
    std::shared_ptr<EmptyTipView> placeEmptyView(std::shared_ptr<EmptyTipView> emptyView);

    Options options_;
    std::shared_ptr<SpeCommonTableView> tableView_;
    std::shared_ptr<os::Timer> refreshTimeout_;
};

}  // namespace lumesca
