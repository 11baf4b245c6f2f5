/*
 * Shows a list of strings in a table that fills the view and acts as that table's data source and
 * delegate. Each setter stores its value and reloads the table, which then takes content and look
 * from the current fields. A tap goes through didSelectRow to the outer delegate. The setters use
 * the table directly, so init must come first.
 */
#include "widgets/SearchRecordView.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace lumesca {

void SearchRecordView::init() {
    View::init();
    searchRecord_ = ui::make<ui::TableView>(bounds(), ui::TableViewStyle::Plain);
    const auto self = selfAs(this);
    // Weak references, because this view owns the table and a strong one back would keep both
    // alive.
    searchRecord_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    searchRecord_->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    addSubview(searchRecord_);
}

void SearchRecordView::layoutSubviews() {
    View::layoutSubviews();
    searchRecord_->setFrame(bounds());
}

void SearchRecordView::setDataSource(std::vector<std::string> texts) {
    dataSource_ = std::move(texts);
    searchRecord_->reloadData();
}

void SearchRecordView::setRowHeight(int height) {
    rowHeight_ = height;
    searchRecord_->reloadData();
}

void SearchRecordView::setIsLabelCenter(bool center) {
    labelCenter_ = center;
    searchRecord_->reloadData();
}

void SearchRecordView::setLabelFont(std::optional<ui::Font> font) {
    labelFont_ = std::move(font);
    searchRecord_->reloadData();
}

void SearchRecordView::setLabelColor(std::optional<ui::Color> color) {
    labelColor_ = color;
    searchRecord_->reloadData();
}

int SearchRecordView::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(dataSource_.size());
}

std::shared_ptr<ui::TableViewCell> SearchRecordView::cellForRow(ui::TableView& tableView,
                                                                const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // Text and alignment are set on new and reused cells alike, since a reused one still carries
    // those of an earlier row.
    const auto& label = cell->textLabel();
    // The index is not range-checked, so the row must belong to the current list; setDataSource
    // reloads right after replacing it for this reason.
    label->setText(dataSource_[static_cast<std::size_t>(indexPath.row)]);
    label->setTextAlignment(labelCenter_ ? ui::TextAlignment::Center : ui::TextAlignment::Left);
    if (labelFont_) {
        label->setFont(*labelFont_);
    }
    if (labelColor_) {
        label->setTextColor(*labelColor_);
    }
    return cell;
}

std::optional<double> SearchRecordView::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return rowHeight_;
}

void SearchRecordView::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (const auto listener = delegate_.lock()) {
        // A copy, so the text stays valid even if the listener replaces the list during the call.
        const std::string content = dataSource_[static_cast<std::size_t>(indexPath.row)];
        listener->searchViewTableView_didSelectRowAtIndexPath_searchContent(tableView, indexPath, content);
    }
}

}  // namespace lumesca
