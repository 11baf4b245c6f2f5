/*
 * Runs a list screen's table, its refresh controls and its empty view. init makes the table first
 * and then loads the view, because viewDidLoad needs the table's header to start the first
 * refresh. A control that begins refreshing calls back here, which restarts the time-out and asks
 * the subclass for data through requestData; the subclass finishes with reloadDeals. The table and
 * m_emptyView are shared by nearly all the methods, and several of them expect init to have run.
 */
#include "screens/SpeRefreshAndLoadViewController.h"

#include <typeinfo>

#include "platform/os/RunLoop.h"
#include "platform/os/Timer.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "widgets/EmptyTipView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

// The unset height makes tableFrame use the base bar and init create the row stores.
SpeRefreshAndLoadViewController::Options SpeRefreshAndLoadViewController::
    initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(ui::TableViewStyle style,
                                                                                  bool pullDown,
                                                                                  bool pullUpLoadMore,
                                                                                  bool bottomBar) {
    return {style, pullDown, pullUpLoadMore, bottomBar, std::nullopt};
}

SpeRefreshAndLoadViewController::Options SpeRefreshAndLoadViewController::
    initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar_withIsCustomNavigatiionHeight(
        ui::TableViewStyle style, bool pullDown, bool pullUpLoadMore, bool bottomBar, int navHeight) {
    return {style, pullDown, pullUpLoadMore, bottomBar, navHeight};
}

SpeRefreshAndLoadViewController::SpeRefreshAndLoadViewController(Options options) : options_(options) {}

// The controls may outlive the screen, so they lose their delegate before being detached. The
// table is null if init never ran.
SpeRefreshAndLoadViewController::~SpeRefreshAndLoadViewController() {
    if (refreshTimeout_) {
        refreshTimeout_->invalidate();
    }
    if (!tableView_) {
        return;
    }
    for (const auto& control : {tableView_->_header(), tableView_->_footer()}) {
        if (control) {
            control->setDelegate({});
            control->detach();
        }
    }
}

void SpeRefreshAndLoadViewController::init() {
    BaseViewController::init();
    // The screen passes itself as delegate through selfAs, which is why this happens in init and
    // not in the constructor.
    tableView_ = SpeCommonTableView::
        initWithFrame_Style_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar_withViewController(
            tableFrame(), options_.style, options_.pullDown, options_.pullUpLoadMore, options_.bottomBar,
            std::static_pointer_cast<sdk::RefreshViewDelegate>(selfAs(this)));
    // m_arrData stays unset in both cases, so a subclass that uses it must create it.
    if (!options_.navigationHeight) {
        meDataSource.emplace();
        otherDataSource.emplace();
        allDataSource.emplace();
    }
    // Loading the view here runs viewDidLoad of the whole class chain before the subclass's init goes on.
    view()->addSubview(tableView_);
}

// On a screen 667 high with a navigation height of 44 and a bottom bar, top is 44 + 20 = 64 and
// the height is 667 - 64 - 50 = 553.
ui::Rect SpeRefreshAndLoadViewController::tableFrame() const {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double bottom = options_.bottomBar ? kBottomBarHeight : 0;
    const double top =
        options_.navigationHeight ? *options_.navigationHeight + kStatusBarHeight : kNavigationBarHeight;
    return {0, top, screen.width(), screen.height() - top - bottom};
}

void SpeRefreshAndLoadViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (const auto header = tableView_ && refreshesWhenLoaded() ? tableView_->_header() : nullptr) {
        // Refreshing at once would ask for data while the subclass's init is still unfinished. The
        // weak pointer makes the deferred start harmless if the header is gone by then.
        os::dispatch_after(0, [weak = std::weak_ptr<sdk::RefreshBaseView>(header)] {
            if (auto control = weak.lock()) {
                control->beginRefreshing();
            }
        });
    }
    const ui::Rect screen = ui::Screen::main().bounds();
    const double barBottom = navigationBG ? navigationBG->frame().maxY() : kNavigationBarHeight;
    // The view is only prepared here; showEmptyView puts it on screen.
    m_emptyView = EmptyTipView::initWithFrame({0, barBottom, screen.width(), screen.height() - barBottom});
}

// ---- The refresh cycle ----

void SpeRefreshAndLoadViewController::refreshViewBeginRefreshing(sdk::RefreshBaseView& refreshView) {
    scheduleRefreshTimeout();
    // The header is recognised by its address; any other control means loading more.
    requestData(tableView_ && &refreshView == tableView_->_header().get());
}

void SpeRefreshAndLoadViewController::scheduleRefreshTimeout() {
    // One time-out per refresh: the one of an earlier refresh must not cut this one short.
    if (refreshTimeout_) {
        refreshTimeout_->invalidate();
    }
    // A refresh begun at 0 s and another at 20 s leave one timer, due at 50 s. Its weak pointer
    // keeps the timer from holding the screen alive.
    refreshTimeout_ = os::Timer::scheduled(
        kRefreshTimeout, false,
        [weak = std::weak_ptr<SpeRefreshAndLoadViewController>(selfAs(this))](os::Timer&) {
            if (auto screen = weak.lock()) {
                screen->endRefreshing();
            }
        });
}

// Subclasses should call this after a failure too, since it is what stops the footer turning.
void SpeRefreshAndLoadViewController::reloadDeals() {
    if (!tableView_) {
        return;
    }
    for (const auto& control : {tableView_->_header(), tableView_->_footer()}) {
        if (control) {
            control->endRefreshing();
        }
    }
    tableView_->reloadData();
}

void SpeRefreshAndLoadViewController::showListFromTop() {
    if (!tableView_) {
        return;
    }
    tableView_->reloadData();
    // The top of the content sits at minus the inset: with an inset of 64 the offset is -64, while
    // 0 would hide the first 64 points under it.
    tableView_->setContentOffset({0, -tableView_->contentInset().top});
}

void SpeRefreshAndLoadViewController::askFollowingPage() {
    const auto footer = tableView_ ? tableView_->_footer() : nullptr;
    if (footer && !footer->isRefreshing()) {
        footer->beginRefreshing();  // asks the page through requestData(false), as a person's pull-up does
    } else {
        // This direct call does not pass through refreshViewBeginRefreshing, so it starts no
        // time-out.
        requestData(false);
    }
}

void SpeRefreshAndLoadViewController::endRefreshing() {
    if (tableView_ && tableView_->_header()) {
        tableView_->_header()->endRefreshing();
    }
}

void SpeRefreshAndLoadViewController::startRequestData(const ui::View* sender) {
    // typeid matches the exact class, so a header of a derived class, like a null sender, loads
    // more rows.
    if (sender && typeid(*sender) == typeid(sdk::RefreshHeaderView)) {
        removeEmptyView();
        requestData(true);
    } else {
        requestData(false);
    }
}

// ---- Side menu ----

void SpeRefreshAndLoadViewController::onShowSliderView() {
    if (const auto container = m_delegate.lock()) {
        container->onShowSliderView();
    }
}

void SpeRefreshAndLoadViewController::Swipe(ui::GestureRecognizer& gesture) {
    const auto* swipe = dynamic_cast<const ui::SwipeGestureRecognizer*>(&gesture);
    const auto container = m_delegate.lock();
    if (swipe && container) {
        // The view's tag serves as the tab index, so it must be set to the screen's tab.
        container->dragWithDirect_withCurrentTabIndex(swipe->direction(), view()->tag());
    }
}

// ---- Empty state ----

void SpeRefreshAndLoadViewController::removeEmptyView() {
    // m_emptyView keeps the object after removal, so showEmptyView can add it again.
    if (m_emptyView && m_emptyView->isDescendantOf(*view())) {
        m_emptyView->removeFromSuperview();
    }
}

std::shared_ptr<EmptyTipView> SpeRefreshAndLoadViewController::placeEmptyView(
    std::shared_ptr<EmptyTipView> emptyView) {
    m_emptyView = std::move(emptyView);
    if (!m_emptyView->isDescendantOf(*view())) {
        tableView_->addSubview(m_emptyView);
    }
    return m_emptyView;
}

// With a table 553 high and a header view of 120, the result starts at y 120 and is 433 high.
ui::Rect SpeRefreshAndLoadViewController::emptyViewFrame() const {
    const auto& headerView = tableView_->tableHeaderView();
    const double y = headerView ? headerView->frame().height() : 0;
    return {0, y, ui::Screen::main().width(), tableView_->frame().height() - y};
}

void SpeRefreshAndLoadViewController::showEmptyWith(const std::string& tip) {
    // The old view has to go first: once placeEmptyView overwrites m_emptyView, removeEmptyView
    // can no longer reach it.
    removeEmptyView();
    placeEmptyView(EmptyTipView::initWithFrame_WithTip(emptyViewFrame(), tip))
        ->setBackgroundColor(ui::Color::white());
}

void SpeRefreshAndLoadViewController::showOrderEmptyView() {
    removeEmptyView();
    placeEmptyView(EmptyTipView::initWithOrderFrame_WithTip(emptyViewFrame(), kOrderEmptyTip))
        ->setBackgroundColor(ui::Color::rgb(240, 240, 240));
}

void SpeRefreshAndLoadViewController::showEmptyView() {
    if (m_emptyView && !m_emptyView->isDescendantOf(*view())) {
        view()->addSubview(m_emptyView);
    }
}

}  // namespace lumesca
