// The message tab: construction in its two modes, appearance, the table, and what its rows open.

#include "chat/ChatListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "chat/IMServerManager.h"
#include "chat/MessageTableViewCell.h"
#include "classspace/ClassSpaceScreenEntry.h"
#include "contacts/ClassListRequest.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/LoginKeys.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/ScreenRoutes.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ChatListViewController)

ChatListViewController::ChatListViewController()
    : ConversationListViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Grouped, true, false, true)) {}

// The observers registered here hold the screen by weak_ptr, so a notification that arrives after
// the screen is gone finds nothing to lock and does nothing. The order at the end matters:
// setData() fills arrList before reloadData(), because the table takes its section count and cell
// contents from arrList.
void ChatListViewController::init() {
    ConversationListViewController::init();
    const std::weak_ptr<ChatListViewController> weak = selfAs(this);
    observeNotification("UPDATE_USERINFO", [weak](const os::Notification&) {
        if (const auto screen = weak.lock()) {
            screen->updateUserInfo();
        }
    });
    observeNotification(IMServerManager::kChatConnectionChangedNotification, [weak](const os::Notification&) {
        if (const auto screen = weak.lock()) {
            screen->showChatConnection();
        }
    });
    // A class list that came after the login names the class rows and chats.
    observeNotification(KEY_NEED_UPDATE_CONTACT, [weak](const os::Notification&) {
        if (const auto screen = weak.lock()) {
            screen->refreshTableView();
        }
    });
    // The screen is both data source and delegate of the table it got from its base class. Each
    // cast picks the matching interface of this one object.
    const auto& table = tableView();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(ui::Color::white());
    removeBackBtn();
    setTitle(kTitle);
    setData();
    table->reloadData();
}

void ChatListViewController::viewDidLoad() {
    ConversationListViewController::viewDidLoad();
    setTitle(kTitle);
}

// Appearing checks the connection line again besides the notification, so the line is right even
// if nothing changed while the screen was away. A class list that arrives later reaches the rows
// through the KEY_NEED_UPDATE_CONTACT observer set in init().
void ChatListViewController::viewWillAppear(bool animated) {
    ConversationListViewController::viewWillAppear(animated);
    view()->setBackgroundColor(ui::Color::white());
    showChatConnection();
    becomeChatDelegateAndRefresh();
    ClassListRequest::shared().askIfMissing();
}

// The table's header view is itself the record of whether the line is shown, so no separate flag
// can drift from it. It can be called at any time and any number of times.
void ChatListViewController::showChatConnection() {
    const auto& table = tableView();
    if (!IMServerManager::sharedInstance().isChatDisconnected()) {
        table->setTableHeaderView(nullptr);
        return;
    }
    // The line is up already. Repeated connection notifications keep the same label instead of
    // building another.
    if (table->tableHeaderView()) {
        return;
    }
    auto line = ui::make<ui::Label>(ui::Rect{0, 0, ui::Screen::main().width(), kChatDisconnectedLineHeight});
    line->setText(kChatDisconnectedText);
    line->setTextAlignment(ui::TextAlignment::Center);
    line->setFont(ui::Font::system(13));
    line->setTextColor(ui::Color::rgb(102, 102, 102));
    line->setBackgroundColor(ui::Color::rgb(255, 244, 214));
    table->setTableHeaderView(std::move(line));
}

// Rebuild first, reload second: the table reads arrList during the reload and would otherwise show
// the old rows.
void ChatListViewController::refreshTableView() {
    setData();
    reloadDeals();
}

// ---- Table ----

int ChatListViewController::numberOfSections(ui::TableView&) {
    // Each entry of arrList is a section holding one row. An index path's section is therefore the
    // index into arrList, and its row number is ignored in the methods below.
    return static_cast<int>(arrList.size());
}

int ChatListViewController::numberOfRows(ui::TableView&, int) {
    return 1;
}

std::shared_ptr<ui::TableViewCell> ChatListViewController::cellForRow(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) {
    // Three sources in turn: the cell the table already shows at this path, then a cell waiting
    // for reuse, then a new one. Keeping the shown cell means a reload fills it again in place.
    auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(table.cellForRow(indexPath));
    if (!cell) {
        cell = std::dynamic_pointer_cast<MessageTableViewCell>(
            table.dequeueReusableCell(MessageTableViewCell::kReuseIdentifier));
    }
    if (!cell) {
        cell = ui::make<MessageTableViewCell>();
    }
    // A path past the end of arrList still gets a cell, since the table needs one, but its
    // contents are left as they are.
    if (static_cast<std::size_t>(indexPath.section) < arrList.size()) {
        cell->setValueData(arrList[static_cast<std::size_t>(indexPath.section)]);
    }
    return cell;
}

std::optional<double> ChatListViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return MessageTableViewCell::kRowHeight;
}

std::optional<double> ChatListViewController::heightForHeader(ui::TableView&, int) {
    // At 0.00001 the header and footer take up practically no height, so the one-row sections
    // follow each other without a visible gap.
    return kHeaderHeight;
}

std::optional<double> ChatListViewController::heightForFooter(ui::TableView&, int) {
    return kHeaderHeight;
}

void ChatListViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    if (static_cast<std::size_t>(indexPath.section) >= arrList.size()) {
        return;
    }
    // Copied, not referenced: opening a screen can lead to a rebuild that replaces arrList, and
    // the row must stay valid until openRow() is done with it.
    const MessageCellModel row = arrList[static_cast<std::size_t>(indexPath.section)];
    // A visitor can open the featured news only. Every other kind of row ends in the notice.
    if (row.eType != MessageCellModel::FeaturedNews && LoginUserUtil::isVisitor()) {
        showNotice("提示", kVisitorAlert, "确认");
        return;
    }
    openRow(row);
}

void ChatListViewController::openRow(const MessageCellModel& row) {
    switch (row.eType) {
        case MessageCellModel::ClassGroupChat: {
            // The chat screen is told its chat through a message object that was never stored. For
            // a class group the opposite side and the chat are the same id, and type 1 marks a
            // group chat, as 0 marks a one-to-one chat.
            auto message = std::make_shared<ADTChatMessage>();
            message->m_oppositeChaterId = row.strId;
            message->m_chatType = 1;
            message->m_strOppositeSideName = row.strName.value_or("");
            message->m_chatId = row.strId;
            openChat(message, 1);
            break;
        }
        case MessageCellModel::ClassSpace: {
            auto group = std::make_shared<ADTIMGroup>();
            // The id of a class space row is the group id with the app code cut off by setData(),
            // not the full id that the group chat row of the same class carries.
            group->m_strGroupId = row.strId;
            // The class feed reads the class id from m_strId.
            group->m_strId = row.strId;
            group->m_strGroupName = row.strName.value_or("");
            group->m_msgType = 1;
            ScreenRoutes::pushClass(*this, "MainClassSpaceViewController",
                                                [&group](ui::ViewController& screen) {
                                                    if (auto* entry = dynamic_cast<ClassSpaceScreenEntry*>(&screen)) {
                                                        entry->initWithGroup_withSelected(group, 0);
                                                    }
                                                });
            break;
        }
        case MessageCellModel::OneToOneChat: {
            // The row's own conversation, found by its chat id rather than by a position a rebuild can move.
            const auto found = std::find_if(arrSingleMsg.begin(), arrSingleMsg.end(),
                                            [&row](const auto& message) { return message->m_chatId == row.strId; });
            // When the conversation is no longer in arrSingleMsg, the tap opens nothing.
            if (found != arrSingleMsg.end()) {
                openChat(*found, 0);
            }
            break;
        }
        case MessageCellModel::FeaturedNews:
            ScreenRoutes::openNewsList(*this);
            break;
        case MessageCellModel::TopicCircle:
            ScreenRoutes::pushClass(*this, "TopicCircleMainViewController");
            break;
        default:
            break;
    }
}

// ---- Deleting and clearing ----

bool ChatListViewController::canEditRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (static_cast<std::size_t>(indexPath.section) >= arrList.size()) {
        return false;
    }
    const auto kind = arrList[static_cast<std::size_t>(indexPath.section)].eType;
    // Only these two kinds have chat messages to delete. The class space, news and topic circle
    // rows cannot be edited.
    return kind == MessageCellModel::ClassGroupChat || kind == MessageCellModel::OneToOneChat;
}

void ChatListViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle,
                                                const ui::IndexPath& indexPath) {
    // Checked again because the rows may have been rebuilt since the table offered the edit. It
    // also guards the index used below.
    if (!canEditRow(table, indexPath)) {
        return;
    }
    const MessageCellModel& row = arrList[static_cast<std::size_t>(indexPath.section)];
    const bool oneToOne = row.eType == MessageCellModel::OneToOneChat;
    // Nothing is deleted yet: this only asks. The chat id and type travel with the question, so
    // the answer applies to that chat even if the rows have moved by then.
    askToDelete({row.strId, oneToOne ? 0 : 1}, oneToOne ? kDeleteChatText : kClearGroupText);
}

void ChatListViewController::deletionConfirmed(const PendingDeletion& deletion) {
    // A one-to-one row leaves the list together with its message, so arrList and arrSingleMsg keep
    // matching. A class group's row stays, because the class still exists and only the contents of
    // its chat are cleared.
    if (deletion.chatType == 0) {
        std::erase_if(arrList, [&deletion](const MessageCellModel& row) {
            return row.eType == MessageCellModel::OneToOneChat && row.strId == deletion.chatId;
        });
        std::erase_if(arrSingleMsg, [&deletion](const auto& message) { return message->m_chatId == deletion.chatId; });
    }
    deleteChat(deletion);
    reloadDeals();
    showNotice("提示", kClearedText, "确定");
}

}  // namespace lumesca
