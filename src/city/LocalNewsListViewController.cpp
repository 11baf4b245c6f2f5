/*
 * Supplies the news-specific parts of the paged list: the request for a page, the model made from
 * each record and the cell that draws it. Paging itself stays in CityPagedListViewController,
 * which gets replies back through parsetopicGroup().
 */
#include "city/LocalNewsListViewController.h"

#include "api/HttpConnctionManager.h"
#include "city/CityChannel.h"
#include "city/EducationTableViewCell.h"

namespace lumesca {

// The three flags follow the order in the initializer's name: pull-down on, load-more on, bottom
// bar off.
LocalNewsListViewController::LocalNewsListViewController()
    : CityPagedListViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, true, true, false)) {}

void LocalNewsListViewController::viewDidLoad() {
    CityPagedListViewController::viewDidLoad();
    setTitle(kTitle);
}

std::string LocalNewsListViewController::changeString(std::string_view text) {
    return CityChannel::changeString(text);
}

void LocalNewsListViewController::sendPage(const std::string& page, SuccessBlock success, FailedBlock failure) {
    HttpConnctionManager::sharedInstance().getLocalNewsWithCityID_WithPage_WithPageSize_successedBlock_failedBolck(
        CityChannel::cityId(), page, CityPager::pageText(CityPager::kPageSize), std::move(success), std::move(failure));
}

// The result is that of appendPage(), handed on unchanged.
bool LocalNewsListViewController::parsetopicGroup(const nlohmann::json& reply, const RecordPages::Page& page) {
    return appendPage(recordsOf(reply), page);
}

// Appends one model at the end, so rows_ keeps the order of the calls.
void LocalNewsListViewController::appendRow(const nlohmann::json& record) {
    LocalNewsModel model;
    model.encodeFromDictionary(record);
    rows_.push_back(std::move(model));
}

std::shared_ptr<ui::TableViewCell> LocalNewsListViewController::cellForRow(ui::TableView&,
                                                                           const ui::IndexPath& indexPath) {
    // at() throws for a row beyond rows_, so the table must be reloaded whenever the rows shrink.
    return ui::make<EducationTableViewCell>(rows_.at(static_cast<std::size_t>(indexPath.row)));
}

double LocalNewsListViewController::rowHeight() const {
    return EducationTableViewCell::kHeight;
}

}  // namespace lumesca
