// The message-centre tab's rows: the refresh from the local tables, the table, what a row opens, and
// deleting or clearing a chat.

#include <algorithm>
#include <cctype>

#include "chat/ChatContactViewController.h"
#include "chat/IMServerManager.h"
#include "chat/MessageCenterTableviewCell.h"
#include "chat/NewMsgCounters.h"
#include "classspace/ClassSpaceScreenEntry.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/TableView.h"
#include "screens/ScreenRoutes.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// The home-school, timetable and featured-news rows. The number must match the fixed cases in
// kindOfRow(), since the row count and the index of each one-to-one chat are worked out from it.
constexpr int kMessageCentreServiceRows = 3;

// Newest first; equal times keep their order, a time compared without regard to case.
ChatMessages messageCentreNewestFirst(const ChatMessages& messages) {
    // Each message goes in front of the first listed one that is strictly older, or at the end if
    // there is none. Times 09:00, 11:00, 09:00 come out as 11:00, then the two 09:00 in their
    // original order. The entries must not be null; refreshTableView() drops null ones beforehand.
    ChatMessages sorted;
    for (const auto& message : messages) {
        const auto lower = [](std::string text) {
            // The character is taken as unsigned because std::tolower() is undefined for negative
            // values other than EOF, which bytes of non-ASCII text can be where char is signed.
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return text;
        };
        const std::string time = lower(message->m_strTime);
        const auto place = std::find_if(sorted.begin(), sorted.end(),
                                        [&](const auto& listed) { return lower(listed->m_strTime) < time; });
        sorted.insert(place, message);
    }
    return sorted;
}

// One group object can be listed in both m_arrGroup and m_arrShowGroup, and so appear as a chat
// row (type 0) and as a class space row (type 1). Setting the type on a copy keeps one row from
// changing the other.
std::shared_ptr<ADTIMGroup> messageCentreGroupCopy(const ADTIMGroup& group, int msgType) {
    auto copy = std::make_shared<ADTIMGroup>(group);
    copy->m_msgType = msgType;
    return copy;
}

}  // namespace

// Rebuilds the three lists from which the rows are counted and numbered. Hiding a class affects
// just its chat row: the group stays in m_arrGroup and keeps its class space row. All lists are
// complete before the reload, because the position of a row depends on the sizes of the lists
// ahead of it.
void ChatContactViewController::refreshTableView() {
    m_arrGroup = sqliteADO::queryAllGroupFromDB();
    m_arrShowGroup.clear();
    for (const auto& group : m_arrGroup) {
        if (!group) {
            continue;
        }
        if (isHiddenClassGroup(m_arrHideGroup, group->m_strGroupId)) {
            // A hidden class has no chat row here from which its messages could be opened, so they
            // are marked read at each refresh.
            sqliteADO::updateMsgStatusTo_withChatid(ChatMessageStatus::Read, group->m_strGroupId);
        } else {
            m_arrShowGroup.push_back(group);
        }
    }
    ChatMessages single;
    // A query without a result counts as an empty list, which leaves the tab with its group and
    // service rows.
    for (const auto& message : sqliteADO::queryCellChatLastMsg(0).value_or(ChatMessages{})) {
        if (message && message->m_chatType == 0) {
            single.push_back(message);
        }
    }
    m_arrHistoryChatMsg = messageCentreNewestFirst(single);
    reloadDataAndStopIndicator();
}

// Splits the row number by the list sizes. With 2 shown groups of 3 in all, rows 0-1 are group
// chats, 2-4 class spaces, 5-7 the service rows, and 8 onwards one-to-one chats. No upper limit is
// checked, so callers compare the index with m_arrHistoryChatMsg themselves.
ChatContactViewController::RowKind ChatContactViewController::kindOfRow(int row) const {
    const int shown = static_cast<int>(m_arrShowGroup.size());
    const int all = static_cast<int>(m_arrGroup.size());
    if (row < shown) {
        return RowKind::ClassGroupChat;
    }
    if (row < shown + all) {
        return RowKind::ClassSpace;
    }
    switch (row - shown - all) {
        case 0:
            return RowKind::HomeSchool;
        case 1:
            return RowKind::Timetable;
        case 2:
            return RowKind::FeaturedNews;
        default:
            return RowKind::OneToOneChat;
    }
}

int ChatContactViewController::numberOfRows(ui::TableView&, int) {
    // For 2 shown groups, 3 groups in all and 4 one-to-one chats this gives 2 + 3 + 4 + 3 = 12
    // rows.
    return static_cast<int>(m_arrShowGroup.size() + m_arrGroup.size() + m_arrHistoryChatMsg.size()) +
           kMessageCentreServiceRows;
}

std::shared_ptr<ui::TableViewCell> ChatContactViewController::cellForRow(ui::TableView& table,
                                                                         const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MessageCenterTableviewCell>(
        table.dequeueReusableCell(MessageCenterTableviewCell::kReuseIdentifier));
    if (!cell) {
        cell = ui::make<MessageCenterTableviewCell>();
    }
    const int row = indexPath.row;
    const auto shown = static_cast<int>(m_arrShowGroup.size());
    const auto all = static_cast<int>(m_arrGroup.size());
    switch (kindOfRow(row)) {
        case RowKind::ClassGroupChat:
            cell->setValueData_NewMsgNum(messageCentreGroupCopy(*m_arrShowGroup[static_cast<std::size_t>(row)], 0), 0);
            break;
        case RowKind::ClassSpace: {
            const auto& group = m_arrGroup[static_cast<std::size_t>(row - shown)];
            // A group's id is the app code followed by the class id, while the counters know the
            // bare class id, so the code is put in front before comparing. If the code were "ab",
            // the counter of class "12" would belong to group "ab12".
            const std::int32_t count = NewMsgCounters::classSpaceCount(arrNewMsg, [&group](const std::string& classId) {
                return std::string(IMServerManager::kAppCode) + classId == group->m_strGroupId;
            });
            cell->setValueData_NewMsgNum(messageCentreGroupCopy(*group, 1), count);
            break;
        }
        case RowKind::HomeSchool:
            // This row and the timetable have no record behind them; they hand the cell a bare
            // number, 2 here and 1 there, in place of a group or message.
            cell->setValueData_NewMsgNum(std::int64_t{2}, NewMsgCounters::homeSchoolCount(arrNewMsg));
            break;
        case RowKind::Timetable:
            cell->setValueData_NewMsgNum(std::int64_t{1}, 0);
            break;
        case RowKind::FeaturedNews: {
            // The news row is filled from the dictionary stored under the same key as the
            // notification that init() observes; with nothing stored the cell receives empty row
            // data.
            const auto push = os::UserDefaults::standard()->dictionaryForKey(kNewsPushKey);
            cell->setValueData_NewMsgNum(push ? MessageCenterRowData{*push} : MessageCenterRowData{}, 0);
            break;
        }
        case RowKind::OneToOneChat: {
            // Takes off everything listed ahead of the chats: with 2 shown groups and 3 in all,
            // row 8 becomes 8 - 2 - 3 - 3 = 0, the newest chat.
            const auto index = static_cast<std::size_t>(row - shown - all - kMessageCentreServiceRows);
            if (index < m_arrHistoryChatMsg.size()) {
                cell->setValueData_NewMsgNum(m_arrHistoryChatMsg[index], 0);
            }
            break;
        }
    }
    return cell;
}

std::optional<double> ChatContactViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<double> ChatContactViewController::heightForHeader(ui::TableView&, int) {
    return 0.01;
}

// Shows the notice itself and returns true, upon which the caller must stop. Someone who counts as
// both visitor and self-registered gets the visitor's text.
bool ChatContactViewController::refusesGuest() {
    if (!LoginUserUtil::isVisitor() && !LoginUserUtil::isRegister()) {
        return false;
    }
    showNotice("提示", LoginUserUtil::isVisitor() ? kVisitorAlert : kRegisteredAlert, "确认");
    return true;
}

void ChatContactViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    const int row = indexPath.row;
    const RowKind kind = kindOfRow(row);
    const bool closedToGuests = kind == RowKind::ClassGroupChat || kind == RowKind::ClassSpace ||
                                kind == RowKind::HomeSchool || kind == RowKind::Timetable;
    // The kind is tested first, since refusesGuest() puts up a notice as a side effect; guests can
    // still open the news and one-to-one chats without seeing it.
    if (closedToGuests && refusesGuest()) {
        return;
    }
    const auto shown = static_cast<int>(m_arrShowGroup.size());
    const auto all = static_cast<int>(m_arrGroup.size());
    switch (kind) {
        case RowKind::ClassGroupChat: {
            const auto& group = m_arrShowGroup[static_cast<std::size_t>(row)];
            // A group row has no message of its own, so a blank one is made just to address the
            // chat: the group id serves as both the opposite side and the chat id, and type 1
            // marks a group.
            auto message = std::make_shared<ADTChatMessage>();
            message->m_oppositeChaterId = group->m_strGroupId;
            message->m_chatType = 1;
            message->m_strOppositeSideName = group->m_strGroupName;
            message->m_chatId = group->m_strGroupId;
            openChatCounted(message, 1, "2");
            break;
        }
        case RowKind::ClassSpace: {
            // The id is shortened below, so this has to be a copy. Cutting the listed group's own
            // id would break the counter match in cellForRow() and, for a shown class, the chat
            // opened from its row.
            auto group = messageCentreGroupCopy(*m_arrGroup[static_cast<std::size_t>(row - shown)], 1);
            const std::size_t codeLength = std::string_view(IMServerManager::kAppCode).size();
            // Drops the app code to leave the class id: with a code "ab", "ab12" becomes "12". The
            // length test keeps substr() from throwing on an id shorter than the code; such an id
            // becomes empty.
            group->m_strGroupId = group->m_strGroupId.size() > codeLength ? group->m_strGroupId.substr(codeLength) : "";
            // The class feed reads the class id from m_strId.
            group->m_strId = group->m_strGroupId;
            ScreenRoutes::pushClass(*this, "MainClassSpaceViewController",
                                                [&group](ui::ViewController& screen) {
                                                    if (auto* entry = dynamic_cast<ClassSpaceScreenEntry*>(&screen)) {
                                                        entry->initWithGroup_withSelected(group, 0);
                                                    }
                                                });
            break;
        }
        case RowKind::HomeSchool: {
            // Any stored role other than "1", or none at all, leads to the screen for
            // non-teachers, which alone is set up through initWithChild().
            const bool teacher = os::UserDefaults::standard()->stringForKey("KEY_LOGIN_ROLE").value_or("") == "1";
            ScreenRoutes::pushClass(
                *this, teacher ? "HomeAndeSchoolViewController" : "PHomeAndeSchoolViewController",
                [teacher](ui::ViewController& screen) {
                    if (auto* entry = dynamic_cast<HomeSchoolScreenEntry*>(&screen); entry && !teacher) {
                        entry->initWithChild(nullptr);
                    }
                });
            SqliteDataManager::sharedInstance().updateUserOperation("3");
            break;
        }
        case RowKind::Timetable:
            ScreenRoutes::openCustomWebPage(*this, timetableUrl());
            break;
        case RowKind::FeaturedNews:
            ScreenRoutes::openNewsList(*this);
            break;
        case RowKind::OneToOneChat: {
            const auto index = static_cast<std::size_t>(row - shown - all - kMessageCentreServiceRows);
            if (index < m_arrHistoryChatMsg.size()) {
                openChatCounted(m_arrHistoryChatMsg[index], 0, "1");
            }
            break;
        }
    }
}

// Opens the chat, then reports the operation code: "1" for a one-to-one chat and "2" for a group
// chat. The home-school row reports "3" directly; the other rows report nothing here.
void ChatContactViewController::openChatCounted(const std::shared_ptr<ADTChatMessage>& message, int chatType,
                                                const char* operation) {
    openChat(message, chatType);
    SqliteDataManager::sharedInstance().updateUserOperation(operation);
}

// ---- Deleting and clearing ----

bool ChatContactViewController::canEditRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // Just the rows with a chat behind them can be edited; class spaces and service rows have
    // nothing to delete or clear.
    const RowKind kind = kindOfRow(indexPath.row);
    return kind == RowKind::ClassGroupChat || kind == RowKind::OneToOneChat;
}

void ChatContactViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle,
                                                   const ui::IndexPath& indexPath) {
    // Without this check a class space or service row would fall into the one-to-one branch below,
    // where the unsigned subtraction would wrap around.
    if (!canEditRow(table, indexPath)) {
        return;
    }
    const int row = indexPath.row;
    PendingDeletion deletion;
    if (kindOfRow(row) == RowKind::ClassGroupChat) {
        deletion = {m_arrShowGroup[static_cast<std::size_t>(row)]->m_strGroupId, 1};
    } else {
        const auto index = static_cast<std::size_t>(row) - m_arrShowGroup.size() - m_arrGroup.size() -
                           kMessageCentreServiceRows;
        if (index >= m_arrHistoryChatMsg.size()) {
            return;
        }
        deletion = {m_arrHistoryChatMsg[index]->m_chatId, 0};
    }
    // Nothing is deleted yet: the answer comes back through deletionConfirmed() or
    // deletionCancelled(). The pending deletion carries the chat's id and type instead of a row
    // number, so it still means the same chat if the rows move while the question is open.
    askToDelete(deletion, deletion.chatType == 0 ? kDeleteChatText : kClearGroupText);
}

void ChatContactViewController::deletionConfirmed(const PendingDeletion& deletion) {
    // The chat is deleted before the data is requested again, so that the new request no longer
    // finds what was removed. Type 0 was a one-to-one chat and type 1 a group, which decides the
    // wording of the notice.
    deleteChat(deletion);
    requestData(true);
    showNotice("提示", deletion.chatType == 0 ? kChatClearedText : kGroupClearedText, "确定");
}

}  // namespace lumesca
