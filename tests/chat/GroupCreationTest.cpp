/*
 * Drives the screen for creating a group against loopback servers, from ticking contacts to the
 * answer of the tempGroupCreate command. The fixture stores two classes, pushes the screen into a
 * navigation and listens as its delegate. Tests tick rows by name, confirm a group name in the
 * dialog, and then look at three places: the request the gateway got, the delegate's list, and
 * whether the screen is still on top.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "chat/CreateGroupTableViewCell.h"
#include "chat/CreateGroupViewController.h"
#include "chat/CreateGroupViewDelegate.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "support/LoopbackApiServer.h"
#include "support/RealTimeWait.h"
#include "support/RequestFaults.h"
#include "support/SandboxFixture.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca::test {
namespace {

// Records each success the screen reports, so an empty list means that no group was created.
struct CreatedGroups : CreateGroupViewDelegate {
    void CreateGroupSucceed_GroupName(const std::string& groupId, const std::string& groupName) override {
        created.emplace_back(groupId, groupName);
    }
    std::vector<std::pair<std::string, std::string>> created;
};

// Teacher 5876 with two classes; 刘家长 is in both.
class GroupCreationTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The configuration is pointed at the loopback servers before the api client is reset, and
        // the shared store is dropped before the first contact is saved, so that neither goes on
        // with what an earlier test set up.
        Config::shared().merge(servers.configPatch());
        HttpConnctionManager::resetForTesting();
        SqliteDataManager::resetSharedInstance();
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
            {{"userId", "5876"}, {"token", "tok"}, {"userType", "1"}, {"userName", "王老师"}}));
        GlobalData::saveToDisk_forKey("tok", GlobalData::kTokenKey);
        for (const auto& [classId, members] :
             std::vector<std::pair<int, nlohmann::json>>{
                 {301, {{{"userid", "6001"}, {"name", "刘家长"}, {"type", "1"}},
                        {{"userid", "7001"}, {"name", "陈老师"}, {"type", "2"}}}},
                 {302, {{{"userid", "6002"}, {"name", "安家长"}, {"type", "1"}},
                        {{"userid", "6001"}, {"name", "刘家长"}, {"type", "1"}}}}}) {
            ASSERT_TRUE(sqliteADO::saveGroupToDB({{"classid", classId}, {"id", std::to_string(classId)}, {"name", "班"}}));
            // Contacts are filed under "1034" followed by the class id, so class 301 becomes
            // "1034301". The order of saving matters, because the first test expects the ids in
            // store order.
            ASSERT_TRUE(sqliteADO::saveContactToDB_withGroupID(members, "1034" + std::to_string(classId)));
        }
        root = ui::make<ui::ViewController>();
        navigation = ui::make<ui::NavigationController>(root);
        driver.setRoot(navigation);
        screen = ui::make<CreateGroupViewController>();
        screen->delegate = listener;
        navigation->pushViewController(screen, false);
        driver.runPending();
    }
    void TearDown() override {
        screen.reset();
        navigation.reset();
        SqliteDataManager::resetSharedInstance();
        UiFixture::TearDown();
    }

    // Taps the row with this name; `occurrence` picks among rows of the same name, counted from 0.
    // It goes down only on a matching name, so 1 skips the first 刘家长 and taps the second.
    void tick(const std::string& name, int occurrence = 0) {
        const auto& sections = screen->sections();
        // There is one section more than `parents` has entries, so the loop includes its size: two
        // classes give sections 0 to 2. Within a section the first missing member ends the rows.
        for (int section = 0; section <= static_cast<int>(sections.parents.size()); ++section) {
            for (int row = 0;; ++row) {
                const auto member = sections.memberAt(section, row);
                if (!member) {
                    break;
                }
                if (member->m_strName == name && occurrence-- == 0) {
                    ASSERT_TRUE(screen->m_table()->tapRow({section, row}));
                    return;
                }
            }
        }
        FAIL() << "no row " << name;
    }

    // Needs at least one ticked contact, because Finish without any does not get as far as a
    // request. The button's action is called directly with the dialog's own button.
    void nameAndConfirm(const std::string& name) {
        screen->Finish();
        const auto& dialog = screen->saveModelView();
        ASSERT_FALSE(dialog->isHidden());
        dialog->reasonContentTextView()->setText(name);
        dialog->sureBtnAction(dialog->sureBtn());
    }

    // The contacts and groups go to this test's own data folder, never to one that other tests share.
    ScopedSandbox sandbox;
    LoopbackApiServers servers;
    UiDriver driver;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<CreateGroupViewController> screen;
    std::shared_ptr<CreatedGroups> listener = std::make_shared<CreatedGroups>();
};

TEST_F(GroupCreationTest, TickedContactsAreSentInStoreOrderWithTheNameWithoutBlanks) {
    servers.gateway.onCommand("tempGroupCreate", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", 1}, {"groupid", "g88"}, {"groupname", "春游群"}});
    });
    tick("安家长");
    tick("刘家长", 1);
    tick("刘家长", 0);
    tick("陈老师");
    tick("陈老师");  // ticked twice: not chosen
    // Row 0 of section 0 is 陈老师, the only teacher, whose second tick took the first one back.
    const auto cell = std::dynamic_pointer_cast<CreateGroupTableViewCell>(screen->m_table()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->m_cbxSelect()->isSelected());

    nameAndConfirm(" 春 游群 ");
    ASSERT_TRUE(runMainLoopUntil([&] { return !listener->created.empty(); }));
    const auto call = servers.gateway.lastCall("tempGroupCreate");
    ASSERT_TRUE(call);
    // Blanks inside the name are dropped as well as those around it.
    EXPECT_EQ(call->field("groupname"), "春游群");
    // 安家长 was ticked first but comes second, as the store order counts: 6001 from class 301, then
    // 6002 and 6001 from class 302. A parent ticked in both classes is sent twice, and teacher
    // 7001 is missing.
    EXPECT_EQ(call->field("groupids"), "1034_6001,1034_6002,1034_6001");
    EXPECT_EQ(listener->created, (std::vector<std::pair<std::string, std::string>>{{"g88", "春游群"}}));
    EXPECT_NE(navigation->topViewController(), screen);
}

TEST_F(GroupCreationTest, ARefusalOrACutOffShowsItsTextAndKeepsTheChoices) {
    struct Case {
        const char* name;
        LoopbackFault::Kind fault;
        const char* tip;
    };
    const Case cases[] = {{"refused", LoopbackFault::Kind::None, "群组名称已存在"},
                          {"cut off", LoopbackFault::Kind::Reset, "网络异常"}};
    // One handler serves both cases. With the reset the connection breaks, so its text does not
    // reach the screen and the general network tip is expected instead.
    servers.gateway.onCommand("tempGroupCreate", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "0"}, {"msg", "群组名称已存在"}});
    });
    tick("安家长");
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.name);
        servers.gateway.setFaults(faultOnCommand("tempGroupCreate", failure.fault));
        nameAndConfirm("家长群");
        ASSERT_TRUE(runMainLoopUntil([&] { return driver.findByText(failure.tip) != nullptr; })) << driver.dump();
        EXPECT_FALSE(showsHttpLibraryText(driver.dump())) << driver.dump();
        EXPECT_TRUE(listener->created.empty());
        EXPECT_EQ(navigation->topViewController(), screen);
        // The choice outlives the failure, which is also why the second pass can confirm again
        // without ticking anything.
        EXPECT_EQ(screen->strMemberIds(), "1034_6002");
        driver.advance(3);  // the tip goes
    }
}

TEST_F(GroupCreationTest, NothingTickedAsksNothingAndASearchDropsTheTicks) {
    screen->Finish();
    EXPECT_TRUE(screen->strMemberIds().empty());
    tick("安家长");
    screen->textDidChange(*screen->searchBar(), "家长");
    EXPECT_EQ(screen->sections().teachers.size(), 0u);
    screen->Finish();
    // 安家长 still matches the search for "家长", so the empty list comes from the dropped tick and not
    // from a row that was filtered out.
    EXPECT_TRUE(screen->strMemberIds().empty());
    // Counts calls of every command, so neither Finish sent anything.
    EXPECT_EQ(servers.gateway.callCount(), 0u);
}

}  // namespace
}  // namespace lumesca::test
