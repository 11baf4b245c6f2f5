/*
 * Turns a JSON menu into table sections that open and close. setMenuSections flattens each group
 * into a list of rows in sections_, and open_ holds one flag per section at the same index. The
 * table methods read both, and a tap flips a flag and reloads that section. Row 0 is a group's
 * name as a JSON string, while later rows are subject objects, so code that reads an element must
 * check the row first.
 */
#include "doclibrary/POPDViewController.h"

#include "doclibrary/POPDCell.h"
#include "foundation/DataGetters.h"
#include "platform/ui/TableView.h"

namespace lumesca {
namespace {

ui::Color popdGroupColor() {
    return ui::Color::rgb(180, 216, 232);
}

ui::Color popdSubjectColor() {
    return ui::Color::rgb(197, 224, 237);
}

}  // namespace

POPDViewController::POPDViewController(nlohmann::json menuSections) : menuSections_(std::move(menuSections)) {}

void POPDViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    tableView_ = ui::make<ui::TableView>(view()->bounds());
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    tableView_->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView_);
    // The rows must be built before the reload below, which makes the table read them.
    setMenuSections(menuSections_);
    tableView_->reloadData();
}

// sections_ and open_ are rebuilt together to keep the same length. Input that is not an array
// leaves an empty menu. The table itself is not reloaded here.
void POPDViewController::setMenuSections(const nlohmann::json& menuSections) {
    sections_.clear();
    if (menuSections.is_array()) {
        for (const auto& section : menuSections) {
            // A missing name becomes empty text, so row 0 exists in each section and is a string,
            // as cellForRow expects. A group with two subjects gives three rows.
            std::vector<nlohmann::json> rows{dtoStringForKey(section, "grade_name").value_or("")};
            if (const auto subjects = dtoArrayForKey(section, "subjects")) {
                rows.insert(rows.end(), subjects->begin(), subjects->end());
            }
            sections_.push_back(std::move(rows));
        }
    }
    open_.assign(sections_.size(), false);
}

// An index out of range, negative ones included, counts as closed instead of reading past open_.
bool POPDViewController::isOpen(int section) const {
    return section >= 0 && static_cast<std::size_t>(section) < open_.size() && open_[section];
}

int POPDViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(sections_.size());
}

int POPDViewController::numberOfRows(ui::TableView&, int section) {
    // A closed section still shows its group row, which is what the user taps to open it. With two
    // subjects the count goes from 1 to 3.
    return isOpen(section) ? static_cast<int>(sections_[section].size()) : 1;
}

std::shared_ptr<ui::TableViewCell> POPDViewController::cellForRow(ui::TableView& table,
                                                                  const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<POPDCell>(table.dequeueReusableCell(POPDCell::kReuseIdentifier));
    if (!cell) {
        cell = ui::make<POPDCell>();
    }
    // at() throws on an index outside the rows, so the table's counts must match sections_.
    const auto& element = sections_.at(indexPath.section).at(indexPath.row);
    if (indexPath.row == 0) {
        cell->configValue_withColor_withImage_isAcc(element.get<std::string>(), popdGroupColor(),
                                                    ui::Image::named("grade_group"), true);
    } else {
        cell->configValue_withColor_withImage_isAcc(dtoStringForKey(element, "name").value_or(""),
                                                    popdSubjectColor(), ui::Image::named("grade_child"), false);
    }
    return cell;
}

void POPDViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& indexPath) {
    if (indexPath.row == 0 && isOpen(indexPath.section)) {
        cell.contentView()->setBackgroundColor(popdGroupColor());
    }
}

// A closed section shows only its group row, so a tap there can only open it. In an open section a
// tap on any row closes it, and a tap on a subject is also reported.
void POPDViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (!isOpen(indexPath.section)) {
        open_.at(indexPath.section) = true;
    } else {
        open_.at(indexPath.section) = false;
        if (indexPath.row != 0) {
            if (const auto delegate = delegate_.lock()) {
                // The section is already marked closed when the delegate hears of the choice, but
                // the table has not been reloaded yet. The row number counts the group row, so the
                // first subject is row 1.
                delegate->didSelectRowAtIndexPath(indexPath);
            }
        }
    }
    table.reloadSections({indexPath.section});
}

}  // namespace lumesca
