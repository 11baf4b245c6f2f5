/*
 * Logs a teacher in while the request for her class list gets an HTTP error, then opens the
 * contacts or messages tab and checks that the tab asks again. One shared switch decides how the
 * gateway answers that request: the login helper turns it off, confirms that nothing was stored,
 * and turns it back on. Once the list arrives, the parts that depend on it must follow, such as
 * sections, class names, badge polling and chat titles. Request counts tell the login's attempt
 * from the tab's.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

#include "ContactsFixture.h"
#include "account/LoginManager.h"
#include "chat/ChatListViewController.h"
#include "chat/MessageCellModel.h"
#include "contacts/ContactViewController.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/sqliteADO.h"
#include "homeschool/NewMsgManager.h"
#include "platform/ui/ClassRegistry.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using Json = nlohmann::json;

// A teacher whose class list does not come with her login: the session must still get her classes.
class ClassListAfterLoginTest : public ContactsFixture {
  protected:
    // The login reply holds the teacher's data but no classes, so these can come only from
    // "grouplistnew".
    void SetUp() override {
        ContactsFixture::SetUp();
        answerOnGateway("loginNew", {{"result", "1"},
                                     {"data",
                                      {{"userId", "1001"},
                                       {"token", "token-1001"},
                                       {"userType", 1},
                                       {"userName", "李老师"},
                                       {"studentData", Json::array()}}}});
        answerOnGateway("getClassStatus", {{"result", "1"}, {"list", Json::array()}});
        answerOnGateway("getNewNotice", {{"result", "1"}, {"list", Json::array()}});
        // The handler keeps its own reference to the switch, so it does not rely on the fixture's
        // lifetime. It reads the switch on each request, so a test can change the answer without
        // registering a new handler.
        servers.gateway.onCommand("grouplistnew", [answers = classListAnswers_](const ServerCall&) {
            return answers->load() ? ServerReply::encrypted(classes())
                                   : ServerReply::httpError(500);
        });
    }

    static Json classes() {
        return groupList(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2"),
                                                                         member("2001", "王", "1")}))}));
    }

    // Logs the teacher in as the login screen does, while the class list fails.
    void logInLosingTheClassList() {
        classListAnswers_->store(false);
        const auto manager = LoginManager::parsingWithDictionary(
            {{"result", "1"}, {"teacher_statu", "1"}, {"parent_statu", "6"}, {"user_role", "1"}});
        // Empty means the completion has not run yet, which differs from a login that ended with
        // false. Shared ownership keeps the value alive for a completion that comes after a failed
        // wait has left this helper.
        const auto succeeded = std::make_shared<std::optional<bool>>();
        manager->startLoginWithAccount_password_login_type_loginCompletion(
            "13800000000", "secret-pw1", LoginManager::kPasswordLogin,
            [succeeded](bool success, const std::string&) { *succeeded = success; });
        ASSERT_TRUE(waitUntil([&] { return succeeded->has_value(); }));
        // The first star follows the pointer, the second opens the optional. The login must
        // succeed even though the class list failed.
        ASSERT_TRUE(**succeeded);
        // The starting point for the tests: no class stored and no badge polling. Without it, a
        // tab could show classes it never had to ask for.
        ASSERT_TRUE(sqliteADO::queryAllGroupFromDB().empty());
        EXPECT_FALSE(NewMsgManager::sharedInstance().isTimerRunning());
        // The next request gets the classes. A test that needs a second failure turns the switch
        // off again.
        classListAnswers_->store(true);
    }

    std::shared_ptr<std::atomic<bool>> classListAnswers_ = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(ClassListAfterLoginTest, TheContactsTabShowsTheClassesItAskedForAgain) {
    logInLosingTheClassList();
    const auto tab = showTab();
    ASSERT_TRUE(waitUntil([&] { return sectionsOf(*tab) == "T:李老师|W:王"; })) << sectionsOf(*tab);
    EXPECT_EQ(tab->classNameArray, (std::vector<std::string>{"一小一班"}));
    // What hangs on the classes follows them: the unread badges of the class are polled from now on.
    EXPECT_TRUE(NewMsgManager::sharedInstance().isTimerRunning());
    // Polling uses the plain class id "1", not the stored group id "10341".
    EXPECT_EQ(NewMsgManager::sharedInstance().arrGroupIds(), std::vector<std::string>{"1"});
}

TEST_F(ClassListAfterLoginTest, APullDownAsksAgainWhileTheClassListIsMissing) {
    logInLosingTheClassList();
    // Turned off again so that the tab's own request fails too and the list is still missing when
    // the user pulls down.
    classListAnswers_->store(false);
    const auto tab = showTab();
    // The first call came from the login, the second from opening the tab.
    ASSERT_TRUE(waitForGatewayCalls("grouplistnew", 2));
    EXPECT_TRUE(
        waitUntil([&] { return driver.findByText(ContactViewController::kNoContactsTip) != nullptr; }));

    const auto& header = tab->tableView()->_header();
    // Lets a refresh in progress end first, so that the pull below starts a new one.
    ASSERT_TRUE(waitUntil([&] { return !header->isRefreshing(); }));
    // Must precede the pull, or that request would get the error as well.
    classListAnswers_->store(true);
    header->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return sectionsOf(*tab) == "T:李老师|W:王"; })) << sectionsOf(*tab);
}

TEST_F(ClassListAfterLoginTest, TheMessagesTabShowsTheClassesEntriesAndNamesItAskedForAgain) {
    logInLosingTheClassList();
    // A parent of the class wrote before: her chat is named from the class list.
    ADTChatMessage fromParent;
    // This id matches the stored form of class member 2001. The message itself carries no name, so
    // the title "王" expected below has to come from the class list.
    fromParent.m_chatId = "1034_2001";
    fromParent.m_oppositeChaterId = "1034_2001";
    fromParent.m_chatType = 0;
    fromParent.m_contentType = ChatContentType::Text;
    fromParent.m_strMessageBody = "老师好";
    fromParent.m_messageStatus = ChatMessageStatus::Read;
    // The logged-in teacher's user id, so the message is stored as hers.
    fromParent.m_idInDB = "1001";
    fromParent.m_strTime = "2016-05-04 09:00:00";
    ASSERT_TRUE(sqliteADO::insertMessage(fromParent));

    // The screen is created by its class name. The cast gives null if the registry returns
    // something else, which the next check catches.
    const auto list = std::dynamic_pointer_cast<ChatListViewController>(
        ui::ClassRegistry::shared().createController("ChatListViewController"));
    ASSERT_TRUE(list);
    show(list);
    const auto rows = [&list] {
        std::string shown;
        for (const auto& row : list->arrList) {
            // A row without a name prints empty brackets, as in "话题圈()", so a missing name and an
            // empty one look the same here.
            shown += row.strTitle + "(" + row.strName.value_or("") + ")|";
        }
        return shown;
    };
    // Four fixed entries come before the chat. The first two carry the class name and the last its
    // parent's name, so the text matches only after the list has arrived and the rows have been
    // rebuilt.
    ASSERT_TRUE(waitUntil([&] {
        return rows() == "班级群聊(一小一班)|班级空间(一小一班)|精彩资讯()|话题圈()|王()|";
    })) << rows();
    // One call from the login and one from this tab: entries and chat names are served by the same
    // repeated request.
    EXPECT_EQ(gatewayCalls("grouplistnew"), 2u);
}

}  // namespace
}  // namespace lumesca::test
