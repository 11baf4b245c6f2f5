/*
 * Prepares the stored data that the message lists are built from: one class with three members,
 * and no hidden groups. A test adds chat rows with store, shows a list through showInNavigation,
 * and can count the rows left in a chat. The hidden groups live in a shared object, so they are
 * cleared both before and after each test.
 */
#include "ConversationListFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/sqliteADO.h"
#include "screens/MainDataModel.h"

namespace lumesca::test {

void ConversationListFixture::SetUp() {
    ChatManagerFixture::SetUp();
    MainDataModel::sharedInstance().setArrHideGroup(nlohmann::json::array());
    ASSERT_TRUE(sqliteADO::saveContactToDB_withGroupID(
        // The teacher is a member too: a class lists only for its own members.
        nlohmann::json::array({{{"userid", kTeacherId}, {"name", "王老师"}, {"type", "2"}},
                               {{"userid", "6001"}, {"name", kParentName}, {"type", "1"}},
                               {{"userid", "6002"}, {"name", "赵家长"}, {"type", "1"}}}),
        kGroupId));
}

void ConversationListFixture::TearDown() {
    // The driver holds the navigation, so it goes first, and both go before the chat manager is
    // taken down.
    driver.reset();
    navigation.reset();
    MainDataModel::sharedInstance().setArrHideGroup(nlohmann::json::array());
    ChatManagerFixture::TearDown();
}

void ConversationListFixture::showInNavigation(const std::shared_ptr<ui::ViewController>& list) {
    navigation = ui::make<ui::NavigationController>(list);
    driver.emplace(navigation);
    driver->runPending();
}

void ConversationListFixture::store(const std::string& chatId, int chatType, int contentType,
                                    const std::string& body, const std::string& time, int status) {
    // Stored rows need ids of their own.
    static int conversationListNextRow = 1;
    ADTChatMessage row;
    row.m_chatId = chatId;
    row.m_oppositeChaterId = chatId;
    row.m_chatType = chatType;
    row.m_contentType = contentType;
    row.m_strMessageBody = body;
    row.m_messageStatus = status;
    // The counter is static and goes on across tests, so ids run 1001, 1002 and so on without
    // repeating in one run.
    row.m_idInDB = std::to_string(1000 + conversationListNextRow++);
    row.m_strTime = time;
    ASSERT_TRUE(sqliteADO::insertMessage(row));
}

int ConversationListFixture::storedRowsCount(const std::string& chatId) {
    // A failed query counts as 0 rows, just like an empty chat.
    return static_cast<int>(sqliteADO::queryAllMessagesWithChatId(chatId).value_or(ChatMessages{}).size());
}

}  // namespace lumesca::test
