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
        pages_.dropAll();  // the rows are gone: so is every page on its way
        pager_.reset();
        succeedResultArr_ = nlohmann::json::array();
        clearRows();
    }
    showWaitingView();
    if (pager_.atEnd()) {
        removeWaitingView();
        reloadDataAndStopIndicator();
        showTip(endTip(), kEndTipSeconds);
        return;
    }
    const auto ticket = pages_.askAfter(succeedResultArr_.size());
    if (!ticket) {
        removeWaitingView();
        return;  // the footer waits for the first page on its way, whose landing ends it
    }
    const std::int64_t page = pager_.nextPage();
    const std::weak_ptr<CityPagedListViewController> weak = selfAs(this);
    sendPage(
        CityPager::pageText(page),
        [weak, page, ticket = *ticket](const nlohmann::json& reply) {
            if (const auto list = weak.lock()) {
                list->showPage(reply, page, ticket);
            }
        },
        ticket->bind(weak, [](CityPagedListViewController& list, const ApiOperationPtr&, const ApiError&) {
            list.removeWaitingView();
            list.reloadDataAndStopIndicator();
            list.showTip(list.failureTip(), kFailureTipSeconds);
        }));
}

void CityPagedListViewController::showPage(const nlohmann::json& reply, std::int64_t page,
                                           const LatestRequest::Ticket& ticket) {
    removeWaitingView();
    if (!ticket.continues(succeedResultArr_.size()) || !isReplySuccess(reply)) {
        reloadDataAndStopIndicator();
        return;
    }
    const auto records = dtoArrayForKey(reply, recordsKey()).value_or(nlohmann::json::array());
    pager_.accept(page, records.size());
    for (const auto& record : records) {
        succeedResultArr_.push_back(record);
        appendRow(record);
    }
    reloadDataAndStopIndicator();
    pageDidArrive();
}

int CityPagedListViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(succeedResultArr_.size());
}

std::optional<double> CityPagedListViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return rowHeight();
}

void CityPagedListViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < succeedResultArr_.size()) {
        LocalCityDetailView::pushFor(*this, detailKind(), succeedResultArr_[row]);
    }
}

}  // namespace lumesca
