/*
 * Runs the request, landing and redraw cycle of a paged list. requestData asks records_ for a page
 * and hands it to sendPage with callbacks bound to that page. A reply goes through showPage to the
 * subclass's parsePage, and appendPage lands the records and rebuilds the rows. Row count and taps
 * read records_ directly, so a subclass must keep its own rows in the same order.
 */
#include "city/CityPagedListViewController.h"

#include "api/ReplyStatus.h"
#include "city/LocalCityDetailView.h"
#include "foundation/DataGetters.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

CityPagedListViewController::CityPagedListViewController(Options options)
    : SpeRefreshAndLoadViewController(options) {}

void CityPagedListViewController::init() {
    SpeRefreshAndLoadViewController::init();
    // The table gets weak references, so it does not keep its controller alive.
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

void CityPagedListViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    if (bNeedRefresh) {
        // Cleared before the request, so one setting causes one reload and not another at each
        // later appearance.
        bNeedRefresh = false;
        requestData(true);
    }
}

std::string CityPagedListViewController::failureTip() const {
    return CityChannel::kRequestFailed;
}

void CityPagedListViewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

void CityPagedListViewController::requestData(bool refresh) {
    if (refresh) {
        records_.startOver();  // the rows are gone: so is every page on its way
        // A full count keeps the emptied list from looking ended before its first page lands.
        lastPageCount_ = CityPager::kPageSize;
        clearRows();
    }
    showWaitingView();
    if (records_.atEnd()) {
        // Nothing is sent on this path, so no callback will take down the waiting view or stop the
        // indicator.
        removeWaitingView();
        reloadDataAndStopIndicator();
        showTip(endTip(), kEndTipSeconds);
        return;
    }
    const auto page = records_.ask(refresh);
    if (!page) {
        removeWaitingView();
        return;  // the footer waits for the first page on its way, whose landing ends it
    }
    const std::weak_ptr<CityPagedListViewController> weak = selfAs(this);
    // The success callback keeps its own copy of the page, because it runs after this call has
    // returned and landing needs to know which request the reply answers.
    sendPage(page->numberText(),
             page->bind(
                 weak,
                 [page = *page](CityPagedListViewController& list, const nlohmann::json& reply) {
                     list.showPage(reply, page);
                 },
                 // A page of a list started again ends only what it showed while it was out.
                 [](CityPagedListViewController& list) {
                     list.removeWaitingView();
                     list.reloadDataAndStopIndicator();
                 }),
             page->bind(weak, [](CityPagedListViewController& list, const ApiOperationPtr&, const ApiError&) {
                 list.removeWaitingView();
                 list.reloadDataAndStopIndicator();
                 list.showTip(list.failureTip(), kFailureTipSeconds);
             }));
}

void CityPagedListViewController::showPage(const nlohmann::json& reply, const RecordPages::Page& page) {
    removeWaitingView();
    if (isReplySuccess(reply)) {
        parsePage(reply, page);
    }
    // Runs for a refused reply too, which adds no rows but must still stop the indicator.
    reloadDataAndStopIndicator();
}

bool CityPagedListViewController::appendPage(const nlohmann::json& records, const RecordPages::Page& page) {
    std::vector<nlohmann::json> pageRecords;
    if (records.is_array()) {
        pageRecords.assign(records.begin(), records.end());
    }
    // Counted before the vector is moved away and before repeated records are dropped: ten records
    // of which two are already shown still count as ten, a full page.
    const auto count = static_cast<std::int64_t>(pageRecords.size());
    if (!records_.land(page, std::move(pageRecords))) {
        return false;
    }
    lastPageCount_ = count;
    // The rows follow the records kept, none twice.
    clearRows();
    for (const auto& record : records_.rows()) {
        appendRow(record);
    }
    return true;
}

nlohmann::json CityPagedListViewController::recordsOf(const nlohmann::json& reply) {
    return dtoArrayForKey(reply, "data").value_or(nlohmann::json::array());
}

int CityPagedListViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(records_.rows().size());
}

std::optional<double> CityPagedListViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return rowHeight();
}

void CityPagedListViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A refresh empties the records at once, while the table may draw its old rows until it
    // reloads, so a tap can carry an index past the end. A negative row turns into a huge unsigned
    // number and fails here as well.
    if (row < records_.rows().size()) {
        LocalCityDetailView::pushFor(*this, detailKind(), records_.rows()[row]);
    }
}

}  // namespace lumesca
