#include "homework/PHomeworkListViewController.h"

#include <algorithm>

#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "foundation/DataGetters.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/MessageKinds.h"
#include "homework/HomeworkScreenEntry.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// The toolkit's tables give an absent header its default height; a sliver stands for "none".
constexpr double kParentListNoSectionGap = 0.0000001;

std::string parentListChildId() {
    return os::UserDefaults::standard()->stringForKey(KEY_CURRENT_CHILERENID).value_or(std::string());
}

}  // namespace

LUMESCA_REGISTER_CLASS(PHomeworkListViewController)

void PHomeworkListViewController::init() {
    HomeSchoolMessageListViewController::init();
    smsMessageTypeStr = std::string(MessageKinds::kFilterHomework);
}

void PHomeworkListViewController::viewDidLoad() {
    HomeSchoolMessageListViewController::viewDidLoad();
    setTitle("作业");
    view()->setBackgroundColor(ui::Color::hex("#EFFAFE"));
    const double width = ui::Screen::main().width();
    const double barTop = ui::Screen::main().systemVersionNumber() >= 7 ? kNavigationBarHeight : 44;
    // One list, no columns: the month switcher sits right under the navigation bar.
    selectionColumsView->setHidden(true);
    changeMonthView->setFrame({0, barTop, width, kBarHeight});
    const double tableTop = changeMonthView->frame().maxY();
    tableView()->setFrame({0, tableTop, width, ui::Screen::main().height() - tableTop});

    searchBar = ui::make<ui::SearchBar>(ui::Rect{0, 0, width, ui::SearchBar::kHeight});
    searchBar->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(selfAs(this)));
    searchBar->searchField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
    searchBar->setPlaceholder("搜索");
    tableView()->setTableHeaderView(searchBar);

    const auto& dismiss = hiddenKeyboardBtn();
    dismiss->setFrame(view()->frame());
    dismiss->setHidden(true);
    tableView()->addSubview(dismiss);
}

// ---- Pages ----

std::string PHomeworkListViewController::filterOfColumn(int) const {
    return smsMessageTypeStr;
}

void PHomeworkListViewController::sendPageRequest(const std::string& page, SuccessBlock success,
                                                  FailedBlock failure) {
    HttpConnctionManager::sharedInstance()
        .getParentMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
            // List type "2", as the parent message list has always asked (the inbox asks "1").
            currentSelectDate, page, std::string(MessageKinds::kListSent), keyValueStr, smsMessageTypeStr,
            parentListChildId(), std::move(success), std::move(failure));
}

// ---- Search ----

void PHomeworkListViewController::searchFor(std::string text) {
    keyValueStr = std::move(text);
    requestData(true);
}

void PHomeworkListViewController::textDidChange(ui::SearchBar&, const std::string&) {}

void PHomeworkListViewController::searchBarTextDidEndEditing(ui::SearchBar& bar) {
    searchFor(bar.text());
}

void PHomeworkListViewController::searchButtonClicked(ui::SearchBar& bar) {
    searchFor(bar.text());
}

void PHomeworkListViewController::cancelButtonClicked(ui::SearchBar&) {
    searchFor(std::string());
}

void PHomeworkListViewController::hiddenKeyboardBtnAction(ui::Control&) {
    searchBar->resignFirstResponder();
}

// ---- Table ----

int PHomeworkListViewController::numberOfSections(ui::TableView&) {
    return 1;
}

int PHomeworkListViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(homeworkListArr.size());
}

std::shared_ptr<ui::TableViewCell> PHomeworkListViewController::cellForRow(ui::TableView& table,
                                                                         const ui::IndexPath& indexPath) {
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

void PHomeworkListViewController::fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                                           std::shared_ptr<HomeworkListOutboxListDTO> record) {
    cell.homeworkItem_content(indexPath, std::move(record));
}

std::optional<double> PHomeworkListViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto record = recordAtRow(indexPath);
    return record ? HomeworkListTableViewCell::cardHeightForRecord(*record)
                  : HomeworkListTableViewCell::cardHeightForContent(std::nullopt);
}

std::optional<double> PHomeworkListViewController::heightForHeader(ui::TableView&, int) {
    return kParentListNoSectionGap;
}

std::shared_ptr<ui::View> PHomeworkListViewController::viewForHeader(ui::TableView&, int) {
    return nullptr;
}

void PHomeworkListViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (const auto record = recordAtRow(indexPath)) {
        openRecord(*record);
    }
}

void PHomeworkListViewController::openRecord(const HomeworkListOutboxListDTO& record) {
    pushScreen("PHomeworkDetailViewController", [&record](ui::ViewController& screen) {
        if (auto* entry = dynamic_cast<HomeworkScreenEntry*>(&screen)) {
            entry->initWithBtnTag(kDetailBtnTag);
            entry->setDataMarkId(record.dataMarkId.value_or(std::string()));
        }
    });
}

// ---- Deleting ----

bool PHomeworkListViewController::canEditRow(ui::TableView&, const ui::IndexPath&) {
    return true;
}

ui::TableViewCellEditingStyle PHomeworkListViewController::editingStyleForRow(ui::TableView&, const ui::IndexPath&) {
    return ui::TableViewCellEditingStyle::Delete;
}

std::optional<std::string> PHomeworkListViewController::titleForDeleteConfirmationButton(ui::TableView&,
                                                                                         const ui::IndexPath&) {
    return kDeleteButtonTitle;
}

void PHomeworkListViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                     const ui::IndexPath& indexPath) {
    const auto record = recordAtRow(indexPath);
    if (style != ui::TableViewCellEditingStyle::Delete || !record) {
        return;
    }
    showWaitingView();
    const std::string messageId = record->dataMarkId.value_or(std::string());
    const std::weak_ptr<PHomeworkListViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().deleteMessage_messageType_smsMessageType_successBlock_failedBolck(
        messageId, std::string(MessageKinds::kListSent), record->messageType.value_or(std::string()),
        [weak, messageId](const nlohmann::json& reply) {
            const auto list = weak.lock();
            if (!list) {
                return;
            }
            // The waiting views go first: taking them away afterwards would take the answer's tip too.
            list->removeAllWaitingView();
            PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                dtoStringForKey(reply, "msg").value_or(std::string()), list->view(), kTipSeconds);
            if (dtoStringForKey(reply, "ret") == "0") {
                list->removeMessage(messageId);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto list = weak.lock()) {
                list->removeAllWaitingView();
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kRequestFailed, list->view(),
                                                                                kTipSeconds);
            }
        });
}

void PHomeworkListViewController::removeMessage(const std::string& messageId) {
    const auto found = std::find_if(homeworkListArr.begin(), homeworkListArr.end(), [&messageId](const auto& record) {
        return record->dataMarkId.value_or(std::string()) == messageId;
    });
    if (found == homeworkListArr.end()) {
        return;
    }
    const int row = static_cast<int>(found - homeworkListArr.begin());
    homeworkListArr.erase(found);
    tableView()->deleteRows({{0, row}});
}

}  // namespace lumesca
