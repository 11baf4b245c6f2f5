#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ConversationListFixture.h"
#include "chat/ChatContactViewController.h"
#include "chat/ChatMainViewController.h"
#include "chat/MessageCenterTableviewCell.h"
#include "chat/SelectContactToChatTableViewCell.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "frame/MainDataModel.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/BadgeView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "support/UiDriver.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

constexpr const char* kSecondParent = "1034_6002";

class MessageCentreTest : public ConversationListFixture {
  protected:
    std::shared_ptr<ChatContactViewController> showCentre() {
        auto centre = ui::make<ChatContactViewController>();
        centre->initWithBack(true);
        showInNavigation(centre);
        return centre;
    }

    std::shared_ptr<MessageCenterTableviewCell> cellAt(ChatContactViewController& centre, int row) {
        return std::dynamic_pointer_cast<MessageCenterTableviewCell>(
            centre.cellForRow(*centre.tableView(), ui::IndexPath{0, row}));
    }
};

TEST_F(MessageCentreTest, RowsShowGroupsServicesAndChatsWithTheirCounts) {
    store(kGroupId, 1, ChatContentType::Picture, "", "2016-05-04 08:07:00", ChatMessageStatus::Unread);
    store(kParentAccount, 0, ChatContentType::Location, "", "2016-05-04 09:00:00");
    store(kSecondParent, 0, ChatContentType::Text, "好的", "2016-05-04 10:30:00", ChatMessageStatus::Unread);
    os::UserDefaults::standard()->setObject("newconsult", nlohmann::json{{"title", "春季招生"}});
    auto centre = showCentre();
    os::NotificationCenter::defaultCenter().post(
        "NewMsgNotification", {{"list", {{{"classid", "301"}, {"type", "2"}, {"num", 120}},
                                         {{"classid", "301"}, {"type", "1"}, {"num", 2}},
                                         {{"classid", "302"}, {"type", "1"}, {"num", 3}}}}});
    ASSERT_EQ(centre->tableView()->numberOfRows(0), 7);

    struct Expected {
        const char* name;
        const char* preview;
        const char* time;
        const char* badge;  // "" when hidden
    };
    const std::vector<Expected> rows{
        {"班级群聊  三年级一班", "[图片]", "5-4 08:07", "1"},
        {"班级空间  三年级一班", "", "", "99+"},
        {"家校互动", "收发作业，短信和消息双送达！", "", "5"},
        {"课程表", "电子课程表，随身携带！", "", ""},
        {"精彩资讯", "春季招生", "", ""},
        {"赵家长", "好的", "5-4 10:30", "1"},
        {kParentName, "[位置]", "5-4 09:00", ""},
    };
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        SCOPED_TRACE(row);
        const auto cell = cellAt(*centre, row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nameLabel()->text(), rows[row].name);
        EXPECT_EQ(cell->preview()->text(), rows[row].preview);
        EXPECT_EQ(cell->timeLabel()->text(), rows[row].time);
        EXPECT_EQ(cell->badge()->isHidden() ? "" : cell->badge()->badgeText(), rows[row].badge);
    }
}

TEST_F(MessageCentreTest, TimeTextsOfShortOrBrokenStoredTimesAreEmpty) {
    for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
             {"2016-05-04 08:07:00", "5-4 08:07"},
             {"2016-12-31 23:59:59", "12-31 23:59"},
             {"2016-05-04 08:0", ""},
             {"2016-ab-04 08:07:00", ""},
             {"", ""}}) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(MessageCenterTableviewCell::timeText(stored), shown);
    }
}

TEST_F(MessageCentreTest, AnEmptyGroupAndAReusedServiceRowShowNoCounts) {
    auto group = std::make_shared<ADTIMGroup>();
    group->m_strGroupId = kGroupId;
    group->m_strGroupName = kGroupName;
    auto cell = ui::make<MessageCenterTableviewCell>();
    cell->setValueData_NewMsgNum(group, 0);
    EXPECT_EQ(cell->preview()->text(), MessageCenterTableviewCell::kEmptyGroupPreview);
    EXPECT_TRUE(cell->badge()->isHidden());
    EXPECT_TRUE(cell->countBubble()->isHidden());

    cell->setValueData_NewMsgNum(std::int64_t{2}, 150);
    EXPECT_EQ(cell->badge()->badgeText(), "99+");
    cell->setValueData_NewMsgNum(std::int64_t{1}, 150);
    EXPECT_TRUE(cell->badge()->isHidden());
}

TEST_F(MessageCentreTest, AConfirmationDeletesTheChatItNamedAfterARefresh) {
    store(kParentAccount, 0, ChatContentType::Text, "一", "2016-05-04 09:00:00");
    store(kSecondParent, 0, ChatContentType::Text, "二", "2016-05-04 10:00:00");
    auto centre = showCentre();
    // Rows: group chat, class space, three services, then 6002 (newest) and 6001.
    centre->commitEditingStyle(*centre->tableView(), ui::TableViewCellEditingStyle::Delete, {0, 5});
    auto alert = driver->find<CommonAlertView>();
    ASSERT_TRUE(alert);

    store(kParentAccount, 0, ChatContentType::Text, "更新", "2016-05-04 11:00:00");
    centre->refreshTableView();
    ASSERT_EQ(centre->m_arrHistoryChatMsg.front()->m_chatId, kParentAccount);
    ASSERT_TRUE(driver->tap(alert->viewWithTag(CommonAlertView::kActionButtonTag)));

    EXPECT_TRUE(sqliteADO::queryAllMessagesWithChatId(kSecondParent).value_or(ChatMessages{}).empty());
    EXPECT_EQ(sqliteADO::queryAllMessagesWithChatId(kParentAccount).value_or(ChatMessages{}).size(), 2u);
    EXPECT_TRUE(driver->findByText(ChatContactViewController::kChatClearedText));
}

TEST_F(MessageCentreTest, RowsOpenTheirScreensAndSelfRegisteredUsersGetTheCover) {
    auto centre = showCentre();
    EXPECT_EQ(centre->timetableUrl().find("/Tarnwell/ucenter/appsyllabus/appKcb?userId=5876&userType=1") !=
                  std::string::npos,
              true);
    centre->didSelectRow(*centre->tableView(), {0, 0});
    auto chat = std::dynamic_pointer_cast<ChatMainViewController>(navigation->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->m_currentMsg()->m_chatType, 1);
    navigation->popToRootViewController(false);

    os::UserDefaults::standard()->setObject("KEY_ORGIN", "1");
    auto registered = showCentre();
    EXPECT_TRUE(registered->registeredCover());
    EXPECT_TRUE(driver->findByText(ChatContactViewController::kCoverHelpLine));
    registered->didSelectRow(*registered->tableView(), {0, 0});
    EXPECT_TRUE(driver->findByText(ChatContactViewController::kRegisteredAlert));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(MessageCentreTest, TheContactRowWithACountShowsTheUnreadMessagesOfTheMember) {
    store(kParentAccount, 0, ChatContentType::Text, "未读", "2016-05-04 09:00:00", ChatMessageStatus::Unread);
    auto contact = sqliteADO::queryChaterWithUserId(kParentAccount);
    ASSERT_TRUE(contact);
    auto cell = ui::make<SelectContactToChatTableViewCell>();
    cell->setValueData(*contact);
    EXPECT_EQ(cell->nameLabel()->text(), kParentName);
    EXPECT_EQ(cell->unreadLabel()->text(), "1");
    EXPECT_FALSE(cell->unreadBubble()->isHidden());
    EXPECT_EQ(cell->className(), kGroupName);

    contact->m_strId = kSecondParent;
    cell->setValueData(*contact);
    EXPECT_TRUE(cell->unreadBubble()->isHidden());
}

}  // namespace
}  // namespace lumesca::test
