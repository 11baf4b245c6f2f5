#include "chat/SelectFriendToChatViewController.h"

#include <algorithm>

#include "chat/ChatMainViewController.h"
#include "chat/IMServerManager.h"
#include "contacts/ContactTableViewCell.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/Log.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(SelectFriendToChatViewController)

namespace {

constexpr const char* kFriendPickerChatOperation = "1";

}  // namespace

SelectFriendToChatViewController::SelectFriendToChatViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, true, false, false)) {}

void SelectFriendToChatViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto& table = tableView();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setSectionIndexColor(ui::Color::rgb(134, 134, 134));
    table->setSectionIndexBackgroundColor(ui::Color::clear());
}

void SelectFriendToChatViewController::initWithGroup(std::shared_ptr<ADTIMGroup> group) {
    group_ = std::move(group);
    if (group_) {
        setTitle(group_->m_strGroupName + "成员");
    }
}

void SelectFriendToChatViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    if (group_) {
        setTitle(group_->m_strGroupName + "成员");
    }
}

void SelectFriendToChatViewController::requestData(bool) {
    const Contacters members = group_ ? sqliteADO::queryAllContactFromDBWith(group_->m_strGroupId) : Contacters{};
    processContacts(members);
    reloadDataAndStopIndicator();
}

void SelectFriendToChatViewController::processContacts(const Contacters& members) {
    sections_ = ChatMemberSections::of(members);
}

int SelectFriendToChatViewController::numberOfSections(ui::TableView&) {
    return sections_.sectionCount();
}

int SelectFriendToChatViewController::numberOfRows(ui::TableView&, int section) {
    return sections_.rowCount(section);
}

std::shared_ptr<ui::TableViewCell> SelectFriendToChatViewController::cellForRow(ui::TableView& table,
                                                                                const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ContactTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = ui::make<ContactTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    }
    cell->indexPath = indexPath;
    cell->m_delegate = std::static_pointer_cast<ContactTableViewCellDelegate>(selfAs(this));
    cell->setContact(sections_.memberAt(indexPath.section, indexPath.row));
    return cell;
}

std::optional<double> SelectFriendToChatViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<double> SelectFriendToChatViewController::heightForHeader(ui::TableView&, int section) {
    return sections_.headerHeight(section);
}

std::optional<double> SelectFriendToChatViewController::heightForFooter(ui::TableView&, int section) {
    return sections_.footerHeight(section);
}

std::shared_ptr<ui::View> SelectFriendToChatViewController::viewForHeader(ui::TableView&, int section) {
    return sections_.headerView(section);
}

std::shared_ptr<ui::View> SelectFriendToChatViewController::viewForFooter(ui::TableView&, int section) {
    return sections_.footerView(section);
}

std::vector<std::string> SelectFriendToChatViewController::sectionIndexTitles(ui::TableView&) {
    return sections_.letters;
}

void SelectFriendToChatViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    const auto contact = sections_.memberAt(indexPath.section, indexPath.row);
    if (!contact || contact->m_strId == contact->m_strRemoteId) {
        return;
    }
    IMServerManager::sharedInstance().createCoversation_withChatType(contact->m_strId, 0);
    auto message = std::make_shared<ADTChatMessage>();
    message->m_oppositeChaterId = contact->m_strId;
    message->m_chatId = contact->m_strId;
    message->m_strOppositeSideName = contact->m_strName;
    auto chat = ui::make<ChatMainViewController>();
    chat->initWithMsg(message);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(chat, true);
    }
    SqliteDataManager::sharedInstance().updateUserOperation(kFriendPickerChatOperation);
}

int SelectFriendToChatViewController::tableView_sectionForSectionIndexTitle_atIndex(ui::TableView& table,
                                                                                   const std::string& title,
                                                                                   int index) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(title, view(), kTipSeconds);
    const auto letter = std::find(sections_.letters.begin(), sections_.letters.end(), title);
    const int section = 1 + static_cast<int>(letter - sections_.letters.begin());
    if (letter != sections_.letters.end()) {
        table.scrollToRow({section, 0}, ui::TableViewScrollPosition::Top, true);
    }
    LOG_DEBUG("sectionForSectionIndexTitle--->{}-----{}", title, index);
    return section;
}

std::optional<int> SelectFriendToChatViewController::sectionForSectionIndexTitle(ui::TableView& table,
                                                                                 const std::string& title,
                                                                                 int index) {
    return tableView_sectionForSectionIndexTitle_atIndex(table, title, index);
}

}  // namespace lumesca
