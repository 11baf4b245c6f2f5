/*
 * Lists the locally stored contacts that match a keyword, grouped by initial. Every search bar
 * event ends in `searchFor`, which keeps the keyword and calls `requestData`; that queries the
 * database, replaces `contactGroups` and reloads the table. The table callbacks then answer from
 * `contactGroups` alone, so its order decides sections, rows, headers and index jumps. Ending the
 * editing also counts as a search, with an empty keyword, which makes the order of calls in the
 * search bar handlers matter.
 */
#include "contacts/SearchContactViewController.h"

#include "contacts/ContactCall.h"
#include "contacts/ContactGrouping.h"
#include "contacts/ContactLetterHeader.h"
#include "contacts/ContactTableViewCell.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/Log.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(SearchContactViewController)

namespace {

constexpr int kSearchContactIndexTipSeconds = 2;

}  // namespace

// Pull-down is on and load-more off: a query puts its whole result in the groups at once, so there
// is no next page to fetch.
SearchContactViewController::SearchContactViewController()
    : ContactViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, true, false, true)) {}

void SearchContactViewController::init() {
    // The list base only: the tab's class bar and filter field are not part of this screen.
    SpeRefreshAndLoadViewController::init();
    const auto& table = tableView();
    // `ContactViewController::init` does not run for this screen, so the table's data source,
    // delegate, frame and header view are set here.
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    const ui::Rect screen = ui::Screen::main().bounds();
    table->setFrame({0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    searchBar_ = ui::make<ui::SearchBar>(ui::Rect{0, 0, screen.width(), 44});
    searchBar_->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(selfAs(this)));
    searchBar_->setShowsCancelButton(true);
    searchBar_->setPlaceholder(kPlaceholder);
    table->setTableHeaderView(searchBar_);
}

void SearchContactViewController::viewDidLoad() {
    ContactViewController::viewDidLoad();
    setTitle(kTitle);
    resetBackBtnImage();
    backBtn->setHidden(false);
    // Comes after the base class's `viewDidLoad`, so that an icon made there is removed as well.
    // The pointer may also be empty.
    if (userIconImageView) {
        userIconImageView->setHidden(true);
        userIconImageView->removeFromSuperview();
    }
}

void SearchContactViewController::backBtnClicked() {
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

// The flag is ignored, since a pull-down and a keystroke read the same tables with the same
// `keyValueStr`. The groups are replaced before the reload because the table takes its counts and
// cells from them.
void SearchContactViewController::requestData(bool) {
    contactGroups = processContacts(SqliteDataManager::sharedInstance().queryAllContact_(keyValueStr));
    reloadDataAndStopIndicator();
}

std::vector<Contacters> SearchContactViewController::processContacts(const Contacters& contacts) const {
    return ContactGrouping::groupByInitial(contacts);
}

// The keyword is stored rather than passed along, so a later pull-down repeats the search being
// shown.
void SearchContactViewController::searchFor(std::string keyword) {
    keyValueStr = std::move(keyword);
    requestData(false);
}

void SearchContactViewController::textDidChange(ui::SearchBar&, const std::string& text) {
    searchFor(text);
}

void SearchContactViewController::searchButtonClicked(ui::SearchBar& bar) {
    // Hiding the keyboard ends the editing, which lists everybody first.
    bar.resignFirstResponder();
    // For the text "li", giving up the keyboard runs `searchFor("")` through
    // `searchBarTextDidEndEditing`, and this call then narrows the list to "li". In the opposite
    // order the full list would replace the result.
    searchFor(bar.text());
}

// If the bar was being edited, giving up the keyboard already lists everybody; the explicit search
// covers a bar that was not.
void SearchContactViewController::cancelButtonClicked(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    searchFor("");
}

// Runs however the editing ends, so a handler that wants a filtered list afterwards has to search
// again once the keyboard is gone, as `searchButtonClicked` does.
void SearchContactViewController::searchBarTextDidEndEditing(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    searchFor("");
}

int SearchContactViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(contactGroups.size());
}

int SearchContactViewController::numberOfRows(ui::TableView&, int section) {
    // A negative section becomes a very large unsigned value, so the single comparison rejects it
    // along with sections past the end.
    const auto index = static_cast<std::size_t>(section);
    return index < contactGroups.size() ? static_cast<int>(contactGroups[index].size()) : 0;
}

// Answers null for a position outside the current groups, so callers must check or pass on a null
// contact. The section is tested first because the row test indexes with it: with two groups,
// section 2 stops at the first comparison.
std::shared_ptr<ADTIMContacter> SearchContactViewController::contactAt(const ui::IndexPath& indexPath) const {
    const auto section = static_cast<std::size_t>(indexPath.section);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (section >= contactGroups.size() || row >= contactGroups[section].size()) {
        return nullptr;
    }
    return contactGroups[section][row];
}

std::shared_ptr<ui::TableViewCell> SearchContactViewController::cellForRow(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath) {
    // The cast yields null both when no cell is waiting for reuse and when the waiting one is of
    // another type; either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<ContactTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = ui::make<ContactTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    }
    // Delegate, index path and contact are set on reused cells too, which may still hold those of
    // another row.
    cell->m_delegate = std::static_pointer_cast<ContactTableViewCellDelegate>(selfAs(this));
    cell->indexPath = indexPath;
    cell->setContact(contactAt(indexPath));
    return cell;
}

std::optional<double> SearchContactViewController::heightForHeader(ui::TableView&, int) {
    return kLetterHeaderHeight;
}

std::optional<double> SearchContactViewController::heightForFooter(ui::TableView&, int) {
    return kFooterHeight;
}

std::shared_ptr<ui::View> SearchContactViewController::viewForHeader(ui::TableView&, int section) {
    const auto index = static_cast<std::size_t>(section);
    if (index >= contactGroups.size() || contactGroups[index].empty()) {
        return nullptr;
    }
    // The contacts of a group share their initial, so the first one's letter stands for the whole
    // section.
    return makeContactLetterHeader(std::string(1, contactGroups[index].front()->m_firstChar));
}

std::shared_ptr<ui::View> SearchContactViewController::viewForFooter(ui::TableView&, int) {
    return ui::make<ui::View>(ui::Rect{0, 0, ui::Screen::main().width(), 0});
}

std::vector<std::string> SearchContactViewController::sectionIndexTitles(ui::TableView&) {
    return m_arrIndexTitle;
}

// The tip is shown before the lookup, so a letter without contacts still gets one. With groups for
// A and C, "C" answers section 1 and "B" answers nothing. The loop reads the first contact of each
// group and so relies on the grouping to produce no empty ones.
std::optional<int> SearchContactViewController::sectionForSectionIndexTitle(const std::string& title, int index) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(title, view(), kSearchContactIndexTipSeconds);
    LOG_DEBUG("sectionForSectionIndexTitle--->{}-----{}", title, index);
    // The index lists every letter, the table only those present: a title moves to its own letter's group,
    // and a letter without one moves nothing.
    for (std::size_t section = 0; section < contactGroups.size(); ++section) {
        if (title == std::string(1, contactGroups[section].front()->m_firstChar)) {
            return static_cast<int>(section);
        }
    }
    return std::nullopt;
}

std::optional<int> SearchContactViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string& title,
                                                                        int index) {
    return sectionForSectionIndexTitle(title, index);
}

void SearchContactViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // The row's own contact: the tab's lists are never filled on this screen.
    const auto contact = contactAt(indexPath);
    if (!contact) {
        return;
    }
    // The groups are read on the first tap and kept for later ones; while the list is still empty,
    // each tap reads it again. This comes before `openDetail` so that they are there when the
    // detail opens.
    if (m_arrGroup.empty()) {
        m_arrGroup = sqliteADO::queryAllGroupFromDB();
    }
    openDetail(contact, ContactGrouping::isParent(*contact));
}

// Dials the class short number, not `m_strDn`. The null check matters because `cellForRow` can
// hand a cell a null contact.
void SearchContactViewController::onTelBtnClicKed(const std::shared_ptr<ADTIMContacter>& contact) {
    if (contact) {
        ContactCall::openRecorded(*contact, "tel://", contact->m_strShortDn);
    }
}

void SearchContactViewController::onSmsBtnClicKed(const std::shared_ptr<ADTIMContacter>& contact) {
    if (contact) {
        ContactCall::openRecorded(*contact, "sms://", contact->m_strShortDn);
    }
}

}  // namespace lumesca
