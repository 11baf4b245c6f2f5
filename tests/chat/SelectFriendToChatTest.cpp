/*
 * Opens the member picker of a group chat and checks what it shows and what a row tap does. Each
 * test hands a JSON member list to openPicker, which stores it, builds the picker and puts it in a
 * navigation controller driven by a UiDriver. The results are then read from the picker's arrays,
 * its table, the texts on screen and the navigation stack. The driver and the navigation
 * controller stay empty until openPicker has run, so a test calls it before anything else.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ChatManagerFixture.h"
#include "chat/ChatMainViewController.h"
#include "chat/ChatScreenEntry.h"
#include "chat/SelectFriendToChatViewController.h"
#include "contacts/ContactTableViewCell.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "support/UiDriver.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

class SelectFriendToChatTest : public ChatManagerFixture {
  protected:
    void TearDown() override {
        // The driver was built on the navigation controller, so it goes first, and both go before
        // the base fixture clears up what lies beneath them.
        driver.reset();
        navigation.reset();
        ChatManagerFixture::TearDown();
    }

    // The picker as the group chat's members button opens it: by name, then initWithGroup.
    std::shared_ptr<SelectFriendToChatViewController> openPicker(const nlohmann::json& members) {
        // The checks here are EXPECT, since the ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(sqliteADO::saveContactToDB_withGroupID(members, kGroupId));
        auto group = std::make_shared<ADTIMGroup>();
        group->m_strGroupId = kGroupId;
        group->m_strGroupName = kGroupName;
        auto picker = std::dynamic_pointer_cast<SelectFriendToChatViewController>(
            ui::ClassRegistry::shared().createController("SelectFriendToChatViewController"));
        EXPECT_TRUE(picker);
        // The registry builds the controller by name, so the group has to be handed over
        // afterwards, before the navigation controller takes the picker.
        dynamic_cast<ChatScreenEntry&>(*picker).initWithGroup(group);
        navigation = ui::make<ui::NavigationController>(picker);
        driver.emplace(navigation);
        driver->runPending();
        return picker;
    }

    // Without a remoteId the member gets "r" plus its id, so "6001" becomes "r6001" and the two
    // differ. Passing the id itself as remoteId makes a member that is its own remote.
    static nlohmann::json member(const std::string& id, const std::string& name, const std::string& type,
                                 const std::string& remoteId = "") {
        return {{"userid", id}, {"name", name}, {"type", type}, {"remoteid", remoteId.empty() ? "r" + id : remoteId}};
    }

    static std::vector<std::string> names(const Contacters& members) {
        std::vector<std::string> shown;
        for (const auto& contact : members) {
            shown.push_back(contact->m_strName);
        }
        return shown;
    }

    std::shared_ptr<ui::NavigationController> navigation;
    std::optional<UiDriver> driver;
};

// Nine hand-made members hold two teachers, of type "2" and of empty type, and seven parents of
// type "1". The ten added below make 17 parents.
TEST_F(SelectFriendToChatTest, TeachersFirstThenParentsByLetterWithDigitsAndSymbolsLast) {
    auto members = nlohmann::json::array({
        member("1", "9号家长", "1"),
        member("2", "王老师", "2"),
        member("3", "张三", "1"),
        member("4", "mike", "1"),
        member("5", "", "1"),
        member("6", "马丽", "1"),
        member("7", "班主任", ""),
        member("8", "@小明", "1"),
        member("9", "安安", "1"),
    });
    // Enough parents after "M" for the table to scroll that far.
    for (int index = 0; index < 10; ++index) {
        // The ids 100 to 109 stay clear of the ids 1 to 9 above.
        members.push_back(member(std::to_string(100 + index), "Zoe" + std::to_string(index), "1"));
    }
    auto picker = openPicker(members);
    EXPECT_TRUE(driver->findByText(std::string(kGroupName) + "成员"));
    EXPECT_EQ(names(picker->m_arrTeacher()), (std::vector<std::string>{"王老师", "班主任"}));
    EXPECT_EQ(picker->m_arrFirstChar(), (std::vector<std::string>{"A", "M", "Z", "#"}));
    ASSERT_EQ(picker->m_arrParent().size(), 4u);
    // Within a letter the members keep the order they were stored in: "mike" has id 4 and "马丽" id
    // 6. The same holds for the three under "#".
    EXPECT_EQ(names(picker->m_arrParent()[1]), (std::vector<std::string>{"mike", "马丽"}));
    EXPECT_EQ(names(picker->m_arrParent()[3]), (std::vector<std::string>{"9号家长", "", "@小明"}));

    const auto& table = picker->tableView();
    EXPECT_EQ(table->sectionIndexTitles(), picker->m_arrFirstChar());
    EXPECT_TRUE(driver->findByText("(共2人)"));
    EXPECT_TRUE(driver->findByText("(共17人)"));
    // Section 0 holds the teachers; the parents' letters start at section 1.
    auto cell = std::dynamic_pointer_cast<ContactTableViewCell>(
        picker->cellForRow(*table, ui::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "ChatHis");
    EXPECT_TRUE(cell->m_telBtn()->isHidden());
    EXPECT_EQ(cell->nameLabel()->frame(), (ui::Rect{70, 20, ui::Screen::main().width() - 70, 20}));

    ASSERT_TRUE(table->tapSectionIndexTitle("M"));
    // "M" is the second index title, but its section is 2 because the teachers take section 0.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->rectForHeader(2).y());
    // Looks through the view's subviews afresh at each call, so it can be asked again after the
    // clock has moved.
    const auto tipShowing = [&picker] {
        const auto& shown = picker->view()->subviews();
        return std::any_of(shown.begin(), shown.end(), [](const auto& child) {
            const auto tip = std::dynamic_pointer_cast<ui::ProgressHUD>(child);
            return tip && tip->detailsLabelText() == "M";
        });
    };
    EXPECT_TRUE(tipShowing());
    driver->advance(SelectFriendToChatViewController::kTipSeconds - 0.5);
    EXPECT_TRUE(tipShowing()) << "the letter stays for its two seconds";
    // The first half second completes the tip's time; the fade must also pass before the tip has
    // left the view.
    driver->advance(0.5 + ui::ProgressHUD::kFadeDuration);
    EXPECT_FALSE(tipShowing());
}

TEST_F(SelectFriendToChatTest, ATapStartsAOneToOneChatUnlessTheMemberIsItsOwnRemote) {
    auto picker = openPicker(nlohmann::json::array({
        member("6001", kParentName, "1"),
        member("6003", "同号家长", "1", "6003"),
    }));
    const auto& table = picker->tableView();
    ASSERT_EQ(picker->m_arrParent().size(), 2u);  // L and T
    // Finds the section by name. The two parents sit in sections 1 and 2, so 3 - ownRemote below
    // is the other one: 2 gives 1, and 1 gives 2.
    const int ownRemote = picker->m_arrParent()[0][0]->m_strName == kParentName ? 2 : 1;
    picker->didSelectRow(*table, {ownRemote, 0});
    // The picker is still alone on the stack, so this tap opened nothing.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    picker->didSelectRow(*table, {3 - ownRemote, 0});
    auto chat = std::dynamic_pointer_cast<ChatMainViewController>(navigation->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->m_currentMsg()->m_chatId, kParentAccount);
    EXPECT_EQ(chat->m_currentMsg()->m_strOppositeSideName, kParentName);
    ASSERT_TRUE(manager().conversation());
    EXPECT_EQ(manager().conversation()->conversationId, kParentAccount);
    // Type 0 is a one-to-one chat; a group has type 1.
    EXPECT_EQ(manager().conversation()->chatType, 0);
    EXPECT_EQ(SqliteDataManager::sharedInstance().selectAllOperation(), (nlohmann::json::array({{{"1", 1}}})));
}

TEST_F(SelectFriendToChatTest, AGroupWithoutParentsShowsTheParentCountZeroAndNoIndex) {
    auto picker = openPicker(nlohmann::json::array({member("2", "王老师", "2")}));
    // Sections for letters come from the parents, so the teachers' section is the one that
    // remains.
    EXPECT_EQ(picker->tableView()->numberOfSections(), 1);
    EXPECT_TRUE(picker->tableView()->sectionIndexTitles().empty());
    EXPECT_TRUE(driver->findByText("(共0人)"));
}

}  // namespace
}  // namespace lumesca::test
