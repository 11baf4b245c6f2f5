/*
 * Runs two independent requests behind one list: the running activities, which become cards in the
 * table header, and a page of past activities, which become rows. A pull in either direction goes
 * through requestData, which starts both. Header cards report a position in runningActArray_,
 * while table rows are read from rows_, so each store must stay in step with what is drawn from
 * it. Paging itself is left to the base class, which calls back into sendPage, parsePage and
 * appendRow.
 */
#include "city/LocalActivityListViewController.h"

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "city/CategoryTagView.h"
#include "city/CityChannel.h"
#include "city/CityViews.h"
#include "city/LocalCityDetailView.h"
#include "city/OldActivityCell.h"
#include "foundation/DataGetters.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

// The three flags turn on pull-down refresh and pull-up loading, and leave out the bottom bar.
LocalActivityListViewController::LocalActivityListViewController()
    : CityPagedListViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, true, true, false)) {}

void LocalActivityListViewController::viewDidLoad() {
    CityPagedListViewController::viewDidLoad();
    setTitle(kTitle);
}

std::string LocalActivityListViewController::changeString(std::string_view text) {
    return CityChannel::changeString(text);
}

// The header request goes out first, but neither request waits for the other, so their replies may
// land in either order. Each fills its own part of the table.
void LocalActivityListViewController::requestData(bool refresh) {
    requestDetail();
    CityPagedListViewController::requestData(refresh);
}

// The ticket is taken while the arguments are built, before the request is sent. If a second
// request is made before the first answers, the first ticket is no longer the latest and its reply
// leaves the header alone.
void LocalActivityListViewController::requestDetail() {
    showWaitingView();
    const std::weak_ptr<LocalActivityListViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .getRunningLocalActivityWithWithCityID_WithPageSize_successedBlock_failedBolck(
            CityChannel::cityId(), kRunningPageSize,
            [weak, ticket = runningRequest_.ask()](const nlohmann::json& reply) {
                if (const auto list = weak.lock()) {
                    if (ticket.isLatest() && isReplySuccess(reply)) {
                        list->CreatHeaderViewWithDic(reply);
                    }
                    // Done for a stale or unsuccessful reply too, so that the waiting view and the
                    // pull indicator do not stay up when the header is left unchanged.
                    list->removeWaitingView();
                    list->reloadDataAndStopIndicator();
                }
            },
            [weak](const ApiOperationPtr&, const ApiError&) {
                if (const auto list = weak.lock()) {
                    list->removeWaitingView();
                    list->reloadDataAndStopIndicator();
                }
            });
}

// Builds a whole new header from top to bottom, with y holding the bottom edge of what is placed
// so far. With no running activities the grey band follows the first title directly.
void LocalActivityListViewController::CreatHeaderViewWithDic(const nlohmann::json& reply) {
    const double width = ui::Screen::main().width();
    auto header = ui::make<ui::View>();
    header->setBackgroundColor(ui::Color::white());
    auto running = ui::make<CategoryTagView>("进行中的活动", 0, true);
    running->setFrame({0, 0, width, CategoryTagView::kHeight});
    header->addSubview(running);

    // Replaced before the cards are made, because each card is given its position in this array
    // and checkBtnClickedWithIndex looks the record up by it.
    runningActArray_ = dtoArrayForKey(reply, "running_activity").value_or(nlohmann::json::array());
    double y = CategoryTagView::kHeight;
    for (std::size_t i = 0; i < runningActArray_.size(); ++i) {
        const auto& record = runningActArray_[i];
        auto card = ui::make<RunningActivityCard>(stringForKey(record, "img"), stringForKey(record, "name"),
                                                  stringForKey(record, "content"), stringForKey(record, "time"),
                                                  static_cast<std::int64_t>(i));
        card->setFrame({0, y, width, RunningActivityCard::kHeight});
        card->delegate = std::weak_ptr<RunningActivityCardDelegate>(selfAs(this));
        card->addSubview(CityViews::hairline(90, width));
        header->addSubview(card);
        y += RunningActivityCard::kHeight;
    }
    auto band = ui::make<ui::View>(ui::Rect{0, y, width, 5});
    band->setBackgroundColor(ui::Color::hex("F8F8F8"));
    header->addSubview(band);
    auto past = ui::make<CategoryTagView>("往期活动回顾", 1, true);
    // The band is 5 high and 5 more points of space follow it, so the second title starts 10 below
    // the last card.
    past->setFrame({0, y + 5 + 5, width, CategoryTagView::kHeight});
    header->addSubview(past);
    // The height is known only now, from the bottom of the last title, and is set before the table
    // receives the header.
    header->setFrame({0, 0, width, past->frame().maxY()});
    headerView_ = header;
    tableView()->setTableHeaderView(header);
}

// The index is the position given to the card when the header was built. One outside the current
// array is ignored, and the sign is tested before the cast to an unsigned type.
void LocalActivityListViewController::checkBtnClickedWithIndex(std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= runningActArray_.size()) {
        return;
    }
    LocalCityDetailView::pushFor(*this, CityChannel::DetailKind::Activity,
                                 runningActArray_[static_cast<std::size_t>(index)]);
}

// Both callbacks are handed over by move, so they must not be used here after the call.
void LocalActivityListViewController::sendPage(const std::string& page, SuccessBlock success, FailedBlock failure) {
    HttpConnctionManager::sharedInstance()
        .getOldLocalActivityWithWithCityID_WithPage_WithPageSize_successedBlock_failedBolck(
            CityChannel::cityId(), page, CityPager::pageText(CityPager::kPageSize), std::move(success),
            std::move(failure));
}

bool LocalActivityListViewController::parseOldActivityGroup(const nlohmann::json& reply,
                                                            const RecordPages::Page& page) {
    return appendPage(recordsOf(reply), page);
}

// Rows keep the order in which records are appended, and cellForRow relies on that order.
void LocalActivityListViewController::appendRow(const nlohmann::json& record) {
    LocalOldActModel model;
    model.encodeFromDictionary(record);
    rows_.push_back(std::move(model));
}

// Makes a new cell at each call instead of reusing one. The row must exist in rows_: at() throws
// for one past the end, and for a negative row, which turns into a huge unsigned number.
std::shared_ptr<ui::TableViewCell> LocalActivityListViewController::cellForRow(ui::TableView&,
                                                                               const ui::IndexPath& indexPath) {
    return ui::make<OldActivityCell>(rows_.at(static_cast<std::size_t>(indexPath.row)));
}

double LocalActivityListViewController::rowHeight() const {
    return OldActivityCell::kHeight;
}

}  // namespace lumesca
