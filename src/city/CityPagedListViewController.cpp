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
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

void CityPagedListViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    if (bNeedRefresh) {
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
        clearRows();
    }
    showWaitingView();
    if (records_.atEnd()) {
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
    if (!isReplySuccess(reply)) {
        reloadDataAndStopIndicator();
        return;
    }
    const auto records = dtoArrayForKey(reply, recordsKey()).value_or(nlohmann::json::array());
    records_.land(page, std::vector<nlohmann::json>(records.begin(), records.end()));
    // The rows follow the records kept, none twice.
    clearRows();
    for (const auto& record : records_.rows()) {
        appendRow(record);
    }
    reloadDataAndStopIndicator();
    pageDidArrive();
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
    if (row < records_.rows().size()) {
        LocalCityDetailView::pushFor(*this, detailKind(), records_.rows()[row]);
    }
}

}  // namespace lumesca
