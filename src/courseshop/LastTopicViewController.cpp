/*
 * Shows the last lectures under a header with year buttons and keeps parsed models by year. A
 * request carries the chosen year; its reply goes through showReply to saveCaches and, if that
 * year is still chosen, on to getDataSuccess, which fills the header and table. Choosing a year
 * uses its cached model if there is one and asks the server otherwise. A course update renews the
 * ticket and empties the cache, so that older replies are dropped.
 */
#include "courseshop/LastTopicViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/KXWebViewController.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(LastTopicViewController)

void LastTopicViewController::init() {
    type_ = KXComboCell::kLastTopicType;
    // Made before the base init, so the header is there for anything that init starts. The table
    // is touched only afterwards.
    headerView_ = ui::make<LastTopicHeader>(
        ui::Rect{0, 0, ui::Screen::main().width(), LastTopicHeader::kInitialHeight});
    headerView_->yearSelectHandler =
        [weak = std::weak_ptr<LastTopicViewController>(selfAs(this))](const std::string& yearid) {
            if (const auto list = weak.lock()) {
                list->yearSelected(yearid);
            }
        };
    ComboMainViewController::init();
    tableView()->setTableHeaderView(headerView_);
}

void LastTopicViewController::requestData(bool) {
    type_ = KXComboCell::kLastTopicType;
    showWaitingView();
    const std::weak_ptr<LastTopicViewController> weak = selfAs(this);
    // Copied, because the user may choose another year before the reply arrives.
    const std::string asked = zhyjYear_;
    HttpConnctionManager::sharedInstance().getIndexDataWithType_zhyjyear_successBlock_failedBlock(
        type_, asked,
        [weak, asked, ticket = askedSinceUpdate_](const nlohmann::json& reply) {
            if (const auto list = weak.lock()) {
                list->removeAllWaitingView();
                if (ticket.isLatest()) {
                    list->showReply(reply, asked);
                }
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto list = weak.lock()) {
                list->removeAllWaitingView();
                list->showTip(kNetworkFailure);
            }
        });
}

void LastTopicViewController::showReply(const nlohmann::json& reply, const std::string& askedYear) {
    if (!isReplySuccess(reply)) {
        showTip(replyRefusalText(reply, "desc"));
        return;
    }
    const auto model = KXComboModel::parsingModelWithResultDict(reply);
    // If 2015 was asked for and 2016 is tapped before the reply, the reply is still cached under
    // 2015 but not shown.
    const bool stillChosen = zhyjYear_ == askedYear;
    const std::string year = saveCaches(model, askedYear);
    if (stillChosen) {
        zhyjYear_ = year;
        getDataSuccess(model);
    }
}

std::string LastTopicViewController::saveCaches(const KXComboModel::Ptr& model,
                                                const std::string& askedYear) {
    // With fewer than two years the header shows no year row, so there is no choice to cache for.
    if (model->yearinfo.size() < 2) {
        return askedYear;
    }
    std::string year = askedYear;
    // The first request names no year, so its reply is filed under the year marked as current.
    // Tapping back to that year later then finds it in the cache.
    if (year.empty()) {
        for (const auto& candidate : model->yearinfo) {
            if (candidate->isCurrent()) {
                year = candidate->yearid;
                break;
            }
        }
    }
    yearDataDict_[year] = model;
    return year;
}

void LastTopicViewController::getDataSuccess(const KXComboModel::Ptr& model) {
    headerView_->setModel(model);
    // Handed to the table again because setModel may have changed the header's height.
    tableView()->setTableHeaderView(headerView_);
    dataList_ = model->lastsaies;
    reloadDeals();
}

void LastTopicViewController::yearSelected(const std::string& yearid) {
    // Set first, because requestData reads the year from here.
    zhyjYear_ = yearid;
    if (const auto cached = yearDataDict_.find(yearid); cached != yearDataDict_.end()) {
        getDataSuccess(cached->second);
        return;
    }
    requestData(true);
}

void LastTopicViewController::kxUpdateNotification() {
    // Renewed before the request, which takes a copy of the ticket. The chosen year is kept, so
    // the same year is loaded again.
    askedSinceUpdate_ = courseUpdates_.ask();
    yearDataDict_.clear();
    requestData(true);
}

void LastTopicViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, false);
    // A row beyond the list throws here instead of reading past its end.
    const auto& resource = dataList_.at(static_cast<std::size_t>(indexPath.row));
    const auto page =
        KXWebViewController::initWithResId_type(resource->res_id, KXWebViewController::kResourcePage);
    page->setTitle(resource->res_name);
    pushScreen(page);
}

void LastTopicViewController::comboLastTopicBuy(const std::string& resId) {
    const auto page = KXWebViewController::initWithResId_type(resId, KXWebViewController::kOrderPage);
    page->setTitle(kBuyTitle);
    pushScreen(page);
}

}  // namespace lumesca
