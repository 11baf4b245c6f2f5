/*
 * Runs a keyword search and shows its results in the paged list inherited from the base class. A
 * tap on the search button stores the field's text and requests the first page; sendPage issues
 * the request with that stored text, and parsetopicGroup takes in the reply. Each record becomes a
 * model in rows_, from which cells are built and taps are resolved by row index. rows_ is
 * therefore the shared state that drawing and tapping both rely on.
 */
#include "city/ResourceSearchViewController.h"

#include "api/HttpConnctionManager.h"
#include "city/CityChannel.h"
#include "city/ResourceRowAction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

ResourceSearchViewController::ResourceSearchViewController()
    : CityPagedListViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, false, true, false)) {}

void ResourceSearchViewController::viewDidLoad() {
    // Runs first because the code below uses the navigation bar and the table's frame.
    CityPagedListViewController::viewDidLoad();
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    // At a width of 320 the field runs from x 50 to 260, and the button takes 265 to 315.
    searchField_ = ui::make<ui::TextField>(ui::Rect{50, 27, width - 110, 30});
    searchField_->setCornerRadius(4);
    searchField_->setBackgroundColor(ui::Color::black().withAlpha(0.14));
    searchField_->setTextColor(ui::Color::white());
    searchField_->setFont(ui::Font::system(15));
    searchField_->setPlaceholder(kPlaceholder);
    searchField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    auto glass = ui::make<ui::ImageView>(ui::Image::named("search.png"));
    glass->setFrame({0, 0, 18, 18});
    searchField_->setLeftView(glass);
    navigationBG->addSubview(searchField_);

    searchButton_ = ui::make<ui::Button>(ui::Rect{width - 55, 27, 50, 30});
    searchButton_->setTitle(std::string(kSearchTitle));
    searchButton_->setTitleColor(ui::Color::white());
    searchButton_->titleLabel()->setFont(ui::Font::system(15));
    // This controller holds the button, so the action keeps only a weak reference to avoid a
    // cycle.
    searchButton_->addAction(ui::ControlEvent::TouchUpInside,
                             [weak = std::weak_ptr<ResourceSearchViewController>(selfAs(this))](ui::Control&) {
                                 if (const auto search = weak.lock()) {
                                     search->myButtonClicked();
                                 }
                             });
    navigationBG->addSubview(searchButton_);
    navigationBG->setUserInteractionEnabled(true);

    const ui::Rect table = tableView()->frame();
    // Centres the 20-point label on the table's height: a table at y 64 with height 504 puts it at
    // 306. It is added to the view rather than the table, so it does not scroll with the rows.
    tipLabel_ = ui::make<ui::Label>(ui::Rect{0, table.origin.y + table.size.height / 2 - 10, width, 20});
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setTextColor(ui::Color::darkGray());
    tipLabel_->setFont(ui::Font::system(14));
    view()->addSubview(tipLabel_);
}

std::string ResourceSearchViewController::changeString(std::string_view text) {
    return CityChannel::changeString(text);
}

void ResourceSearchViewController::myButtonClicked() {
    view()->endEditing(true);
    // Blanks the message of the previous search, which would otherwise stay up while the new one
    // runs.
    tipLabel_->setText(" ");
    // Must be stored before requestData, since sendPage reads searchText_ and not the field; text
    // typed later has no effect until the next tap.
    searchText_ = searchField_->text();
    // Empties the records and the rows together: the table never counts one and draws the other.
    requestData(true);
    showSwitchedList();
}

void ResourceSearchViewController::sendPage(const std::string& page, SuccessBlock success, FailedBlock failure) {
    HttpConnctionManager::sharedInstance()
        .searchResourceWithWithCityID_WithSearchText_WithPage_WithPageSize_successedBlock_failedBolck(
            CityChannel::cityId(), searchText_, page, CityPager::pageText(CityPager::kPageSize), std::move(success),
            std::move(failure));
}

// Adds exactly one row for each record, even one with missing fields, whose texts are then empty.
void ResourceSearchViewController::appendRow(const nlohmann::json& record) {
    ResourceModel model;
    model.encodeFromDictionary(record);
    rows_.push_back(std::move(model));
}

bool ResourceSearchViewController::parsetopicGroup(const nlohmann::json& data, const RecordPages::Page& page) {
    // A page the list does not accept leaves the message as it was, and false tells the caller so.
    if (!appendPage(data, page)) {
        return false;
    }
    // Tests the whole list and not this page, so an empty later page after ten results does not
    // claim that nothing was found.
    if (rows_.empty()) {
        tipLabel_->setText(kNothingFound);
    }
    return true;
}

std::shared_ptr<ui::TableViewCell> ResourceSearchViewController::cellForRow(ui::TableView&,
                                                                            const ui::IndexPath& indexPath) {
    // Each call builds a new cell, since a cell draws its model only in init; at() throws if the
    // row is past the end of rows_.
    auto cell = ui::make<ResourceCell>(rows_.at(static_cast<std::size_t>(indexPath.row)), indexPath, kRowHeight);
    // Set on each new cell, because without it the row's taps would reach nobody.
    cell->delegate = std::weak_ptr<ResourceCellDelegate>(selfAs(this));
    return cell;
}

void ResourceSearchViewController::btnClickedWithTag_WithIndexPath(int tag, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Only the action button is handled here; buy and bag taps return at once. The range test
    // covers a tap from a cell whose row is gone after a new search emptied the list.
    if (tag != ResourceCell::kActionTag || row >= rows_.size()) {
        return;
    }
    const auto& model = rows_[row];
    // The tag does not say whether to play or open, so the title is derived again by the same
    // isVideo test that labelled the button.
    ResourceRowAction::perform(selfAs(this), model, model.isVideo() ? ResourceCell::kWatch : ResourceCell::kDownload,
                               std::nullopt);
}

double ResourceSearchViewController::rowHeight() const {
    return kRowHeight;
}

}  // namespace lumesca
