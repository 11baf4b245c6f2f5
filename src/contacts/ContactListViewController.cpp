/*
 * Shows contacts in letter sections with an A to Z index. Everything is answered from
 * arrDataSource, one inner list per section, and a section's letter is the "firstc" of its first
 * entry, so entries have to be grouped by that key beforehand. initWithType prepares the index
 * letters, calls ProcessContact and then puts the table in the view. Tapping an index letter
 * searches the sections for it and scrolls to the match.
 */
#include "contacts/ContactListViewController.h"

#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ContactListViewController)

ContactListViewController::ContactListViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, false, false, false)) {}

void ContactListViewController::initWithType() {
    SpeRefreshAndLoadViewController::init();
    // Cleared first so that a second call does not leave the alphabet in the index twice.
    arrFirstLetter.clear();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        arrFirstLetter.emplace_back(1, letter);
    }
    // Runs before the table exists, so the table's first questions come after it.
    ProcessContact();
    // Called for its side effect: the first call creates the table and adds it to the view.
    tableContact();
}

const std::shared_ptr<ui::TableView>& ContactListViewController::tableContact() {
    if (!tableContact_) {
        tableContact_ = ui::make<ui::TableView>(ui::Screen::main().bounds(), ui::TableViewStyle::Grouped);
        tableContact_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
        tableContact_->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
        tableContact_->setSectionIndexColor(ui::Color::white(0.53));
        tableContact_->setSectionIndexBackgroundColor(ui::Color::clear());
        view()->addSubview(tableContact_);
    }
    return tableContact_;
}

// Empty for a section out of range or without entries, which also keeps front() from being called
// on an empty list.
std::string ContactListViewController::letterOfSection(std::size_t section) const {
    if (section >= arrDataSource.size() || arrDataSource[section].empty()) {
        return {};
    }
    return stringForKey(arrDataSource[section].front(), "firstc");
}

int ContactListViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(arrDataSource.size());
}

int ContactListViewController::numberOfRows(ui::TableView&, int section) {
    // A negative section becomes a huge size_t here and fails the range check, giving 0 rows.
    const auto index = static_cast<std::size_t>(section);
    return index < arrDataSource.size() ? static_cast<int>(arrDataSource[index].size()) : 0;
}

std::shared_ptr<ui::TableViewCell> ContactListViewController::cellForRow(ui::TableView& table, const ui::IndexPath&) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    return cell ? cell : ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
}

std::optional<double> ContactListViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<double> ContactListViewController::heightForHeader(ui::TableView&, int section) {
    const auto index = static_cast<std::size_t>(section);
    // Has to agree with viewForHeader, which tests the same condition and draws its strip 20 high.
    // An empty section keeps its place but takes almost no height.
    return index < arrDataSource.size() && !arrDataSource[index].empty() ? 20 : 0.0000001;
}

std::optional<double> ContactListViewController::heightForFooter(ui::TableView&, int) {
    return 1;
}

std::shared_ptr<ui::View> ContactListViewController::viewForHeader(ui::TableView&, int section) {
    const double width = ui::Screen::main().width();
    const auto index = static_cast<std::size_t>(section);
    if (index >= arrDataSource.size() || arrDataSource[index].empty()) {
        return ui::make<ui::View>(ui::Rect{0, 0, width, 0});
    }
    auto header = ui::make<ui::View>(ui::Rect{0, 0, width, 20});
    header->setBackgroundColor(ui::Color::lightGray());
    header->setBorderWidth(0.5);
    header->setBorderColor(ui::Color::lightGray());
    auto label = ui::make<ui::Label>(ui::Rect{10, 0, 200, 20});
    label->setTextColor(ui::Color::darkGray());
    label->setFont(ui::Font::system(14));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(letterOfSection(index));
    header->addSubview(label);
    return header;
}

std::vector<std::string> ContactListViewController::sectionIndexTitles(ui::TableView&) {
    // All 26 letters are offered, including those that no section has.
    return arrFirstLetter;
}

// Searches by title because the position in the index is not the section number. With sections A,
// C and D, tapping "C" arrives with index 2 but must lead to section 1. The index is only logged.
std::optional<int> ContactListViewController::sectionForSectionIndexTitle(const std::string& title, int index) {
    LOG_DEBUG("sectionForSectionIndexTitle--->{}-----{}", title, index);
    for (std::size_t section = 0; section < arrDataSource.size(); ++section) {
        if (letterOfSection(section) == title) {
            const int found = static_cast<int>(section);
            // Row 0 exists here: a section whose letter equals an index title has at least one
            // entry.
            tableContact()->scrollToRow({found, 0}, ui::TableViewScrollPosition::Top, true);
            return found;
        }
    }
    // A letter without a section leaves the table where it is.
    return std::nullopt;
}

std::optional<int> ContactListViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string& title,
                                                                      int index) {
    return sectionForSectionIndexTitle(title, index);
}

}  // namespace lumesca
