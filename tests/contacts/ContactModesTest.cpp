#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "chat/ChatScreenEntry.h"
#include "contacts/ContactViewController.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/sqliteADO.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "screens/IMServerManagerInterface.h"
#include "support/ScopedClassRegistration.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using Json = nlohmann::json;

class ChatStandIn final : public IMServerManagerInterface {
  public:
    void loginIM() override {}
    void logoutFromIMServer() override {}
    void createCoversation_withChatType(const std::string& chatId, int chatType) override {
        // Joins id and type so that one comparison checks both: chat 10349 with type 1 is kept as
        // "10349/1".
        created.push_back(chatId + "/" + std::to_string(chatType));
    }
    void PlayAudio_withMsgId_StatusBlock(const std::string&, std::int64_t, PlayAudioStatusBlock) override {}
    std::vector<std::string> created;
};

ChatStandIn* installedModesChat = nullptr;

// Needs both bases: the navigation stack holds view controllers, while the message arrives through
// ChatScreenEntry.
class ChatScreenStandIn : public ui::ViewController, public ChatScreenEntry {
  public:
    void initWithMsg(std::shared_ptr<ADTChatMessage> opened) override { message = std::move(opened); }
    std::shared_ptr<ADTChatMessage> message;
};

class ContactModesTest : public ContactsFixture {
  protected:
    void SetUp() override {
        ContactsFixture::SetUp();
        logIn("1001", "1", "李老师");
        // User 1001 is a teacher in both classes. Members of type "2" come out in section T, those
        // of type "1" under a letter, so the first class reads T and W, the second T and L.
        storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2"), member("2001", "王", "1")})),
                                  classEntry(2, "二班", Json::array({member("1001", "李老师", "2"), member("2002", "李", "1")}))}));
    }
};

TEST_F(ContactModesTest, AGroupCreationOpensTheGroupsChatWithTheRefusedInviteMessage) {
    ChatStandIn chat;
    installedModesChat = &chat;
    IMServerManagerInterface::installSharedInstance([]() -> IMServerManagerInterface& { return *installedModesChat; });
    std::shared_ptr<ChatScreenStandIn> chatScreen;
    // The factory keeps the screen it makes in chatScreen. That variable is declared first and so
    // outlives the registration that refers to it.
    ScopedClassRegistration registration("ChatMainViewController", [&chatScreen] {
        chatScreen = ui::make<ChatScreenStandIn>();
        return chatScreen;
    });
    const auto tab = showTab();
    tab->CreateGroupSucceed_GroupName("10349", "兴趣小组");
    // Uninstalled before the checks, because a failing ASSERT leaves the test at once and the
    // accessor would still lead to the destroyed local.
    IMServerManagerInterface::installSharedInstance(nullptr);

    EXPECT_EQ(chat.created, std::vector<std::string>{"10349/1"});
    ASSERT_TRUE(chatScreen && chatScreen->message);
    EXPECT_EQ(chatScreen->message->m_chatId, "10349");
    EXPECT_EQ(chatScreen->message->m_strOppositeSideName, "兴趣小组");
    EXPECT_EQ(chatScreen->message->m_messageStatus, -1);
    EXPECT_EQ(navigation->topViewController(), chatScreen);
}

TEST_F(ContactModesTest, TheClassMenuSwitchesClassesAndTheTogglesHideSections) {
    const auto tab = showTab();
    auto toggle = ui::make<ui::Button>();
    tab->moreBtnClicked(*toggle);  // an even press closes
    EXPECT_FALSE(tab->moreView());
    tab->moreBtnClicked(*toggle);
    ASSERT_TRUE(tab->moreView());
    EXPECT_TRUE(toggle->isSelected());

    // Menu buttons are tagged base plus class index, so base + 1 is the second class, 二班.
    const auto second = tab->moreView()->viewWithTag(ContactViewController::kMenuButtonTagBase + 1);
    ASSERT_TRUE(second);
    ASSERT_TRUE(driver.tap(second));
    EXPECT_EQ(sectionsOf(*tab), "T:李老师|L:李");
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(
                    tab->headBg()->viewWithTag(ContactViewController::kClassButtonTagBase + 1))
                    ->isSelected());

    auto parents = ui::make<ui::Button>();
    // The tag picks what to fold. Tag 1 removes the parents' letter sections and leaves one
    // section; the button below keeps its default tag, and the teachers' section stays but loses
    // its rows.
    parents->setTag(1);
    tab->arrowBtnClciked(*parents);
    EXPECT_EQ(tab->tableView()->numberOfSections(), 1);
    auto teachers = ui::make<ui::Button>();
    tab->arrowBtnClciked(*teachers);
    EXPECT_EQ(tab->tableView()->numberOfRows(0), 0);
}

TEST_F(ContactModesTest, AParentSeesTheClassesWhereTheyAreAParent) {
    logIn("2001", "3", "王");
    // The second class lacks user 2001 and must drop out. The expected name also shows the school
    // put before the class: 一小 and 一班 give 一小一班.
    storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2"), member("2001", "王", "1")})),
                              classEntry(2, "二班", Json::array({member("1001", "李老师", "2")}))}));
    const auto tab = showTab();
    EXPECT_EQ(tab->classNameArray, std::vector<std::string>{"一小一班"});
    EXPECT_EQ(sectionsOf(*tab), "T:李老师|W:王");
}

TEST_F(ContactModesTest, AProfileSaveReloadsTheListsAtTheNextAppearance) {
    const auto tab = showTab();
    ASSERT_EQ(tab->classNameArray.size(), 2u);
    storeClasses(Json::array({classEntry(3, "三班", Json::array({member("1001", "李老师", "2")}))}));
    os::NotificationCenter::defaultCenter().post(ContactViewController::kUpdateUserInfoNotification);
    // Covering the tab and popping back makes it appear again. The notification alone must not
    // reload, and even after the appearance the old two classes stay until the delay has passed.
    show(ui::make<ui::ViewController>());
    navigation->popViewController(false);
    runPending();
    EXPECT_EQ(tab->classNameArray.size(), 2u) << "not before the delay";
    advance(ContactViewController::kRefreshDelay);
    EXPECT_EQ(tab->classNameArray, std::vector<std::string>{"一小三班"});
}

TEST_F(ContactModesTest, AnSmsGoesToTheClassShortNumber) {
    const auto tab = showTab();
    auto contact = firstParentOf(*tab);
    // Changes the contact the tab itself holds, so the link has to carry 6602.
    contact->m_strShortDn = "6602";
    tab->onSmsBtnClicKed(contact);
    EXPECT_EQ(os::URLOpener::shared().openedURLs(), std::vector<std::string>{"sms://6602"});
    EXPECT_EQ(sqliteADO::queryAllHistoryContacts().size(), 1u);
}

TEST_F(ContactModesTest, LeadingRowsComeBeforeTheTeachersAndOpenNothing) {
    const auto tab = showTab();
    tab->m_isTeacher = true;
    // The class gives two sections, T and W; with both flags set, two more come first and make 4.
    // The flags take effect at reloadData.
    tab->m_needCreateGroup = true;
    tab->tableView()->reloadData();
    ASSERT_EQ(tab->tableView()->numberOfSections(), 4);
    EXPECT_TRUE(driver.findByText("邀请使用Lumesca客户端"));
    EXPECT_TRUE(driver.findByText("学生(30)"));  // the current class's student count
    EXPECT_TRUE(tab->tableView()->tapRow({0, 0}));
    EXPECT_EQ(navigation->topViewController(), tab);
}

}  // namespace
}  // namespace lumesca::test
