/*
 * Shows one month of messages of the chosen kinds as a single-section table with search, and lets
 * rows be deleted. The base class holds the records and requests the pages; this code lays out the
 * views, passes search text on and maps rows to records. A swipe sends the delete request, and its
 * reply only produces a tip. The row itself goes when messageDeleted reaches removeMessage, so a
 * deletion made from another list takes the same path.
 */
#include "homework/MonthMessageListViewController.h"

#include <algorithm>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DataGetters.h"
#include "homeschool/HomeSchoolMessageChanges.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/MessageKinds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// The toolkit's tables give an absent header its default height; a sliver stands for "none".
constexpr double kMonthListNoSectionGap = 0.0000001;

}  // namespace

// The filter and the search text are set after the base init, so these starting values are the
// ones that stand.
void MonthMessageListViewController::init() {
    HomeSchoolMessageListViewController::init();
    smsMessageTypeStr = std::string(MessageKinds::kFilterHomework);
    keyValueStr.clear();
}

void MonthMessageListViewController::viewDidLoad() {
    HomeSchoolMessageListViewController::viewDidLoad();
    setTitle("作业");
    view()->setBackgroundColor(ui::Color::hex("#EFFAFE"));
    const double width = ui::Screen::main().width();
    const double barTop = ui::Screen::main().systemVersionNumber() >= 7 ? kNavigationBarHeight : 44;
    // One list, no columns: the month switcher sits right under the navigation bar.
    selectionColumsView->setHidden(true);
    changeMonthView->setFrame({0, barTop, width, kBarHeight});
    const double tableTop = changeMonthView->frame().maxY();
    // The table takes what is left below the month switcher: if the switcher ends at 104 on a
    // screen 568 high, the table is 464 high and ends at the bottom edge.
    tableView()->setFrame({0, tableTop, width, ui::Screen::main().height() - tableTop});

    searchBar = ui::make<ui::SearchBar>(ui::Rect{0, 0, width, ui::SearchBar::kHeight});
    searchBar->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(selfAs(this)));
    searchBar->searchField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
    searchBar->setPlaceholder("搜索");
    tableView()->setTableHeaderView(searchBar);

    const auto& dismiss = hiddenKeyboardBtn();
    dismiss->setFrame(view()->frame());
    // Stays hidden until keyboardWillShow reveals it; while visible it lies over the rows.
    dismiss->setHidden(true);
    tableView()->addSubview(dismiss);
    addKeyboardObserve();
}

// ---- Pages ----

std::string MonthMessageListViewController::filterOfColumn(int) const {
    return smsMessageTypeStr;
}

// ---- Search ----

void MonthMessageListViewController::searchFor(std::string text) {
    // The comparison and switchListTo run while keyValueStr still holds the old text, and the
    // request runs once it holds the new one. Searching for the same text again skips the switch
    // and just requests afresh.
    if (text != keyValueStr) {
        switchListTo(text);
    }
    keyValueStr = std::move(text);
    requestData(true);
}

// Typing sends nothing; a search starts when editing ends or when the search or cancel button is
// pressed.
void MonthMessageListViewController::textDidChange(ui::SearchBar&, const std::string&) {}

// Ending the edit counts as submitting, so text left in the field is searched even if the search
// button was not pressed.
void MonthMessageListViewController::searchBarTextDidEndEditing(ui::SearchBar& bar) {
    searchFor(bar.text());
}

void MonthMessageListViewController::searchButtonClicked(ui::SearchBar& bar) {
    searchFor(bar.text());
}

// Searches with empty text whatever the field holds, which brings back the list without a search.
void MonthMessageListViewController::cancelButtonClicked(ui::SearchBar&) {
    searchFor(std::string());
}

void MonthMessageListViewController::keyboardWillShow(const os::Notification&) {
    // The notification does not say which field raised the keyboard, so focus is checked;
    // otherwise the button would cover the table for a keyboard that belongs to another field.
    if (searchBar && searchBar->searchField()->isFirstResponder()) {
        hiddenKeyboardBtn()->setHidden(false);
        tableView()->bringSubviewToFront(hiddenKeyboardBtn());
    }
}

void MonthMessageListViewController::keyboardWillHide(const os::Notification&) {
    hiddenKeyboardBtn()->setHidden(true);
}

// Only gives up focus; the button is hidden by keyboardWillHide when the keyboard goes.
void MonthMessageListViewController::hiddenKeyboardBtnAction(ui::Control&) {
    searchBar->resignFirstResponder();
}

// ---- Table ----

int MonthMessageListViewController::numberOfSections(ui::TableView&) {
    return 1;
}

int MonthMessageListViewController::numberOfRows(ui::TableView&, int) {
    // The table's row count comes straight from the records, so a record has to leave the array
    // before its row is deleted from the table.
    return static_cast<int>(homeworkListArr().size());
}

std::shared_ptr<ui::TableViewCell> MonthMessageListViewController::cellForRow(ui::TableView& table,
                                                                         const ui::IndexPath& indexPath) {
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new one is made. Style and delegate are set only then, since a reused
    // cell keeps them.
    auto cell = std::dynamic_pointer_cast<HomeworkListTableViewCell>(table.dequeueReusableCell(cellIdentifier()));
    if (!cell) {
        cell = ui::make<HomeworkListTableViewCell>(cellIdentifier());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->delegate = std::static_pointer_cast<HomeworkListTableViewCellDelegate>(selfAs(this));
    }
    if (auto record = recordAtRow(indexPath)) {
        fillCell(*cell, indexPath, std::move(record));
    }
    return cell;
}

void MonthMessageListViewController::fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                                           std::shared_ptr<HomeworkListOutboxListDTO> record) {
    cell.homeworkItem_content(indexPath, std::move(record));
}

std::optional<double> MonthMessageListViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // A row without a record still gets a height, that of a card with no content.
    const auto record = recordAtRow(indexPath);
    return record ? HomeworkListTableViewCell::cardHeightForRecord(*record)
                  : HomeworkListTableViewCell::cardHeightForContent(std::nullopt);
}

std::optional<double> MonthMessageListViewController::heightForHeader(ui::TableView&, int) {
    return kMonthListNoSectionGap;
}

std::shared_ptr<ui::View> MonthMessageListViewController::viewForHeader(ui::TableView&, int) {
    return nullptr;
}

void MonthMessageListViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (const auto record = recordAtRow(indexPath)) {
        openRecord(*record);
    }
}

// ---- Deleting ----

bool MonthMessageListViewController::canEditRow(ui::TableView&, const ui::IndexPath&) {
    return true;
}

ui::TableViewCellEditingStyle MonthMessageListViewController::editingStyleForRow(ui::TableView&, const ui::IndexPath&) {
    return ui::TableViewCellEditingStyle::Delete;
}

std::optional<std::string> MonthMessageListViewController::titleForDeleteConfirmationButton(ui::TableView&,
                                                                                         const ui::IndexPath&) {
    return kDeleteButtonTitle;
}

void MonthMessageListViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                     const ui::IndexPath& indexPath) {
    const auto record = recordAtRow(indexPath);
    // Checked before the waiting view goes up, because only the reply handlers below take it down
    // again.
    if (style != ui::TableViewCellEditingStyle::Delete || !record) {
        return;
    }
    showWaitingView();
    const std::string messageId = record->dataMarkId.value_or(std::string());
    // The handlers must not keep the list alive; if it has been closed by the time the reply
    // comes, there is no view left for a tip.
    const std::weak_ptr<MonthMessageListViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().deleteMessage_messageType_smsMessageType_successBlock_failedBolck(
        messageId, deleteListType(), deleteKindOf(*record),
        // The row leaves through the deletion's announcement (HomeSchoolMessageChanges), heard by every list
        // that shows the message, this one included; the page says what became of it.
        [weak](const nlohmann::json& reply) {
            const auto list = weak.lock();
            if (!list) {
                return;
            }
            // The waiting views go first: taking them away afterwards would take the answer's tip too.
            list->removeAllWaitingView();
            // The result only chooses the tip: the reply's own message for a deletion taken, the
            // refusal text otherwise.
            const bool deleted = HomeSchoolMessageChanges::deletionTaken(reply);
            PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                deleted ? dtoStringForKey(reply, "msg").value_or(std::string()) : replyRefusalText(reply),
                list->view(), kTipSeconds);
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            // A failed request leaves the row in place, so the user can swipe it again.
            if (const auto list = weak.lock()) {
                list->removeAllWaitingView();
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kRequestFailed, list->view(),
                                                                                kTipSeconds);
            }
        });
}

// The sent list is the default; a subclass showing another list overrides this so that the request
// names the right one.
std::string MonthMessageListViewController::deleteListType() const {
    return std::string(MessageKinds::kListSent);
}

// Taken from the record and not from smsMessageTypeStr, since that filter can cover several kinds
// while the request names the kind of one message.
std::string MonthMessageListViewController::deleteKindOf(const HomeworkListOutboxListDTO& record) const {
    return record.messageType.value_or(std::string());
}

// Reached through messageDeleted, also for messages this list does not hold; the lookup is then
// empty and the table is left alone. Otherwise the row found at this moment is deleted from
// section 0, the only section.
void MonthMessageListViewController::removeMessage(const std::string& messageId) {
    if (const auto row = removeMessageWithId(messageId)) {
        tableView()->deleteRows({{0, static_cast<int>(*row)}});
    }
}

}  // namespace lumesca
