// The message tab's rows: built whole from the local tables, and the new-item counters of the class spaces.

#include <algorithm>

#include "chat/ChatListViewController.h"
#include "chat/IMServerManager.h"
#include "chat/NewMsgCounters.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/os/Clock.h"
#include "screens/MainDataModel.h"

namespace lumesca {
// Everything is built in local vectors and moved into the members at the end, so the rows the
// table reads stay whole while the queries run. It does not reload the table; callers do that
// afterwards.
void ChatListViewController::setData() {
    auto& store = SqliteDataManager::sharedInstance();
    // One user for the whole rebuild: each read would otherwise look the login up again, and a login
    // changing halfway could mix two users' chats in one list.
    const SqliteDataManager::UserScope scope(store);
    // The current time is taken once, so the time texts of all rows are worked out against the
    // same moment.
    timeTexts_.seenAt(os::now());
    std::vector<MessageCellModel> rows;
    const Groups groups = sqliteADO::queryAllGroupFromDB();
    const auto& hiddenClasses = MainDataModel::sharedInstance().arrHideGroup();

    for (const auto& group : groups) {
        // A hidden class loses only its group chat row. The class space loop below does not look
        // at the hidden list, so that row remains.
        if (!group || isHiddenClassGroup(hiddenClasses, group->m_strGroupId)) {
            continue;
        }
        MessageCellModel row;
        row.strId = group->m_strGroupId;
        row.strTitle = kClassGroupChatTitle;
        row.strName = group->m_strSchoolName + group->m_strGroupName;
        row.strDefaultIcon = "cv_group_default@3x";
        row.eType = MessageCellModel::ClassGroupChat;
        const auto last = store.queryFinalMessageWithChatId_withContentType(group->m_strGroupId, 0);
        row.setLastMsg(last.get(), timeTexts_);
        rows.push_back(std::move(row));
    }

    const std::size_t codeLength = std::string_view(IMServerManager::kAppCode).size();
    for (const auto& group : groups) {
        if (!group) {
            continue;
        }
        MessageCellModel row;
        // Cuts the app code off the front by length alone, without comparing the characters. With
        // a code of 3 characters, "abc12" becomes "12", while "abc" or anything shorter becomes an
        // empty id.
        row.strId = group->m_strGroupId.size() > codeLength ? group->m_strGroupId.substr(codeLength) : std::string();
        row.strTitle = kClassSpaceTitle;
        row.strName = group->m_strSchoolName + group->m_strGroupName;
        row.strDefaultIcon = "cv_classspace_icon@3x";
        row.eType = MessageCellModel::ClassSpace;
        // Counts are matched by the shortened class id, so strId has to be set before this call.
        row.nNum = NewMsgCounters::classSpaceCount(
            arrNewMsg, [&row](const std::string& classId) { return classId == row.strId; });
        rows.push_back(std::move(row));
    }

    MessageCellModel news;
    news.strTitle = kNewsTitle;
    news.strDesc = kNewsSlogan;
    news.strDefaultIcon = "cv_jczx_icon@3x";
    news.eType = MessageCellModel::FeaturedNews;
    rows.push_back(std::move(news));

    MessageCellModel circle;
    circle.strTitle = kCircleTitle;
    circle.strDesc = kCircleSlogan;
    circle.strDefaultIcon = "01icon_03.png";
    circle.eType = MessageCellModel::TopicCircle;
    rows.push_back(std::move(circle));

    std::vector<std::shared_ptr<ADTChatMessage>> single;
    // A query without a result counts as an empty list, so the class and news rows still appear.
    for (auto& message : sqliteADO::queryCellChatLastMsg(0).value_or(ChatMessages{})) {
        if (message && message->m_chatType == 0) {
            single.push_back(std::move(message));
        }
    }
    // Newest first by comparing the time strings as text, which is right as long as they share a
    // format that sorts by time. Chats with equal times keep the order of the query.
    std::stable_sort(single.begin(), single.end(),
                     [](const auto& left, const auto& right) { return left->m_strTime > right->m_strTime; });
    for (const auto& message : single) {
        MessageCellModel row;
        row.strId = message->m_chatId;
        // Without a stored contact the row is still added, with title and icon address left unset
        // and the default avatar in place.
        if (const auto contact = sqliteADO::queryChaterWithUserId(message->m_chatId)) {
            row.strTitle = contact->m_strName;
            row.strIconURL = contact->m_strMid;
        }
        row.strDefaultIcon = "avatar_default@2x";
        row.eType = MessageCellModel::OneToOneChat;
        row.setLastMsg(message.get(), timeTexts_);
        rows.push_back(std::move(row));
    }

    // Both lists change together: openRow() looks up a one-to-one row's message in arrSingleMsg by
    // chat id.
    arrSingleMsg = std::move(single);
    arrList = std::move(rows);
}

void ChatListViewController::updateNewMsg(const nlohmann::json& userInfo) {
    NewMsgCounters::updateClassSpace(arrNewMsg, userInfo);
    // The class-space rows take the new counts at the next rebuild.
    reloadDeals();
}

}  // namespace lumesca
