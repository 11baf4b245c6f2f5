/*
 * Drives the recipient picker as the homework composer opens it, with a scripted gateway supplying
 * the groups. Ticks on members, on whole groups and on the global select-all must keep three
 * things in step: the members' own flags, the group's isSelectAll, and selectFriendDataDic, which
 * holds the chosen members by group id. The done button then hands the choice back to the composer
 * as ids and names. Separate tests cover the office form, the decoding of group records, and the
 * class forms of the header and the row.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComposerFixture.h"
#include "homeschool/ClassroomGroupDTO.h"
#include "homeschool/HeadView.h"
#include "homeschool/HomeSchoolGroupInfoDTO.h"
#include "homeschool/OfficeMessageGroupInfoDTO.h"
#include "homeschool/RecipientListTableViewCell.h"
#include "homeschool/RecipientListViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The id is a JSON number here, while the chosen ids are compared as text, so decoding has to turn
// 2 into "2".
json recipientMember(int id, const std::string& name) {
    return {{"id", id}, {"name", name}};
}

// The class groups the gateway lists: two classes named alike, one with two pupils of one name.
json recipientGroups() {
    // The third group has null instead of a member list. It must still be listed, which is why the
    // picker is expected to hold three groups.
    return {{"result", "1"},
            {"groupList",
             {{{"group_id", "100"},
               {"group_name", "一班"},
               {"group_members", {recipientMember(1, "张三"), recipientMember(2, "张三")}}},
              {{"group_id", "101"}, {"group_name", "一班"}, {"group_members", {recipientMember(3, "李四")}}},
              {{"group_id", "102"}, {"group_name", "三班"}, {"group_members", nullptr}}}}};
}

// A composer whose add-recipient button opened the picker on the gateway's groups.
class RecipientListTest : public ComposerTest {
  protected:
    void SetUp() override {
        ComposerTest::SetUp();
        // Both commands share one reply and record their name, so a test can tell from askedFor
        // which groups the picker wanted. The reply is read from groupsReply on each request, so a
        // test can replace it before opening the picker.
        for (const char* command : {"getHomeSchoolGroupInfo", "getOfficeGroupInfo"}) {
            gateway.onCommand(command, [this, command](const ServerCall&) {
                askedFor.push_back(command);
                return ServerReply::encrypted(groupsReply);
            });
        }
    }

    // Waits for the groups, or only for the request when `groupsExpected` is false.
    std::shared_ptr<RecipientListViewController> openPicker(bool groupsExpected = true) {
        composer = open<HomeworkViewController>("HomeworkViewController");
        ui::Button sender;
        composer->addRecipientBtnActionDelegate(sender);
        // The cast gives null when some other screen is on top. This method returns a value, so it
        // cannot use a fatal assertion; it records the failure and returns null, and callers must
        // assert the result before using it.
        auto picker = std::dynamic_pointer_cast<RecipientListViewController>(navigation->topViewController());
        EXPECT_TRUE(picker) << "the composer pushed the picker";
        if (picker) {
            // Seeing the request is enough when no groups will come: friendsData then stays empty,
            // and waiting for it would run into the time limit.
            EXPECT_TRUE(waitUntil(
                [&] { return !askedFor.empty() && (!groupsExpected || !picker->friendsData.empty()); }));
            // Pending work and a layout pass come before the return, so that callers find the
            // headers and rows already built.
            driver->runPending();
            picker->recipientTableView->layoutIfNeeded();
        }
        return picker;
    }

    // Lays the table out first so the cell reflects the last tap. A cell of another type gives
    // null, and the section must be open for its rows to exist.
    std::shared_ptr<RecipientListTableViewCell> row(RecipientListViewController& picker, int section,
                                                    int item) {
        picker.recipientTableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<RecipientListTableViewCell>(
            picker.recipientTableView->cellForRow({section, item}));
    }

    // Takes the last subview of the header as the whole-group button, so it depends on the order
    // in which the header adds its subviews. Gives null when there is no header or that view is
    // not a button.
    std::shared_ptr<ui::Button> wholeGroupButton(RecipientListViewController& picker, int section) {
        picker.recipientTableView->layoutIfNeeded();
        const auto header = picker.recipientTableView->headerViewForSection(section);
        return header ? std::dynamic_pointer_cast<ui::Button>(header->subviews().back()) : nullptr;
    }

    // Keeps order and repeats, so a member chosen twice would appear as a second id.
    static std::vector<std::string> idsOf(const std::vector<std::shared_ptr<Friend>>& members) {
        std::vector<std::string> ids;
        for (const auto& member : members) {
            ids.push_back(member->userId);
        }
        return ids;
    }

    json groupsReply = recipientGroups();
    std::vector<std::string> askedFor;
    std::shared_ptr<HomeworkViewController> composer;
};

// Members 1 and 2 are both called 张三, and groups 100 and 101 are both called 一班. A choice kept by
// name would mix them up, so each step checks that only the id that was tapped changes.
TEST_F(RecipientListTest, NamesakesAndLikeNamedGroupsKeepTheirOwnChoice) {
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(askedFor, std::vector<std::string>{"getHomeSchoolGroupInfo"});
    ASSERT_EQ(picker->friendsData.size(), 3u);
    EXPECT_EQ(picker->recipientTableView->numberOfRows(0), 0) << "groups start closed";
    // The group's arrow sits at the header's left, after the header button's 10-point content inset.
    const auto header =
        std::dynamic_pointer_cast<HeadView>(picker->recipientTableView->headerViewForSection(0));
    ASSERT_TRUE(header);
    header->backgroundButton()->layoutIfNeeded();
    EXPECT_EQ(header->backgroundButton()->imageView()->frame().x(), 10);

    // Tapping the header opens the group, and only then do its two member rows exist to be ticked.
    ASSERT_TRUE(
        driver->tap(std::dynamic_pointer_cast<HeadView>(picker->recipientTableView->headerViewForSection(0))
                        ->backgroundButton()));
    ASSERT_EQ(picker->recipientTableView->numberOfRows(0), 2);
    ASSERT_TRUE(driver->tap(row(*picker, 0, 0)->selectBtn));
    ASSERT_TRUE(driver->tap(row(*picker, 0, 1)->selectBtn));
    EXPECT_TRUE(picker->friendsData[0]->isSelectAll) << "every member chosen one by one";
    EXPECT_EQ(wholeGroupButton(*picker, 0)->backgroundImage(ui::ControlState::Normal)->name(),
              RecipientListViewController::kChosenImage);
    // Unticking one member takes the group's whole mark away but leaves the other one chosen.
    ASSERT_TRUE(driver->tap(row(*picker, 0, 0)->selectBtn));
    EXPECT_FALSE(picker->friendsData[0]->isSelectAll);
    EXPECT_EQ(idsOf(picker->selectFriendDataDic.at("100")), std::vector<std::string>{"2"})
        << "the namesake still ticked stays chosen";
    // at() throws for an unknown key, so this also requires an entry for a group in which nothing
    // was chosen.
    EXPECT_TRUE(picker->selectFriendDataDic.at("101").empty()) << "the other 一班 is a group of its own";

    ASSERT_TRUE(driver->tap(wholeGroupButton(*picker, 1)));
    EXPECT_EQ(picker->recipientTableView->numberOfRows(1), 1) << "choosing a whole group opens it";
    ASSERT_TRUE(driver->tapText("完成"));
    driver->runPending();
    EXPECT_EQ(navigation->topViewController(), composer);
    // The two kinds of choice travel apart: the whole group 101 goes as a group id, while the
    // partly chosen group 100 contributes only its member id "2". The names are joined with the
    // group's first.
    EXPECT_EQ(composer->classRoomIdsStr, "101");
    EXPECT_EQ(composer->userIdsStr, "2");
    EXPECT_EQ(composer->recipientPerson, "一班,张三");
}

TEST_F(RecipientListTest, TheGlobalSelectAllFollowsEveryGroupAndTurnsThemAllOnOrOff) {
    // Replaces the default reply before the picker asks. Both groups have members here, so each
    // can become whole by its own button.
    groupsReply = {
        {"result", "1"},
        {"groupList",
         {{{"group_id", "100"}, {"group_name", "一班"}, {"group_members", {recipientMember(1, "甲")}}},
          {{"group_id", "200"},
           {"group_name", "二班"},
           {"group_members", {recipientMember(2, "乙"), recipientMember(3, "丙")}}}}}};
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(driver->tap(wholeGroupButton(*picker, 0)));
    EXPECT_FALSE(picker->selectAllGroupBtn->isSelected());
    // One whole group of two leaves select-all off; the second turns it on.
    ASSERT_TRUE(driver->tap(wholeGroupButton(*picker, 1)));
    EXPECT_TRUE(picker->selectAllGroupBtn->isSelected()) << "every group is whole";

    // Select-all is on at this point, so the tap clears everything: the chosen lists by group and
    // the flag on each member.
    ASSERT_TRUE(driver->tap(picker->selectAllGroupBtn));
    EXPECT_FALSE(picker->selectAllGroupBtn->isSelected());
    EXPECT_TRUE(picker->selectFriendDataDic.at("200").empty());
    EXPECT_FALSE(picker->friendsData[1]->group_members[0]->isSelsected);
    ASSERT_TRUE(driver->tap(picker->selectAllGroupBtn));
    EXPECT_EQ(idsOf(picker->selectFriendDataDic.at("200")), (std::vector<std::string>{"2", "3"}))
        << "each member once: a whole-group action first empties the group's choice";
    EXPECT_TRUE(picker->friendsData[0]->opened && picker->friendsData[1]->opened);
}

TEST_F(RecipientListTest, ARefusalOrAFailureLeavesTheListEmptyAndDoneReportsNothing) {
    struct Case {
        bool transportFails;
        std::string tip;
    };
    // The order of the cases matters: the failing handler installed in the second round stays in
    // place for the command, so a refusal after it would no longer be answered from groupsReply.
    for (const auto& entry : {Case{false, "没有分组"}, Case{true, "请求失败"}}) {
        if (entry.transportFails) {
            gateway.onCommand("getHomeSchoolGroupInfo", [this](const ServerCall&) {
                askedFor.push_back("getHomeSchoolGroupInfo");
                return ServerReply::httpError(500);
            });
        } else {
            groupsReply = {{"result", "0"}, {"msg", "没有分组"}};
        }
        // openPicker waits for askedFor to be filled, so the request of the round before must be
        // cleared or the wait would end at once.
        askedFor.clear();
        auto picker = openPicker(false);
        ASSERT_TRUE(picker);
        EXPECT_TRUE(waitUntil([&] { return driver->findByText(entry.tip) != nullptr; })) << entry.tip;
        EXPECT_TRUE(picker->friendsData.empty());
        advance(2.0);
        // Select-all still switches on with no groups in the list, but it adds nobody, so the
        // composer gets no names.
        ASSERT_TRUE(driver->tap(picker->selectAllGroupBtn));
        EXPECT_TRUE(picker->selectAllGroupBtn->isSelected());
        ASSERT_TRUE(driver->tapText("完成"));
        driver->runPending();
        // An unset value and an empty text both count as nothing reported.
        EXPECT_EQ(composer->recipientPerson.value_or(""), "");
        advance(2.0);
    }
}

TEST_F(RecipientListTest, TheOfficeFormAsksForTheOfficeGroups) {
    auto picker =
        ui::ClassRegistry::shared().create<RecipientListViewController>("RecipientListViewController");
    ASSERT_TRUE(picker);
    // This flag decides which command is sent, so it is set before the picker is pushed and asks
    // for its groups.
    picker->setIsOfficeMessageRecipient(true);
    root = ui::make<ui::ViewController>();
    navigation = ui::make<ui::NavigationController>(root);
    // The driver is built anew on this navigation, because the picker is opened here without a
    // composer.
    driver.emplace(navigation);
    navigation->pushViewController(picker, false);
    ASSERT_TRUE(waitUntil([&] { return !picker->friendsData.empty(); }));
    EXPECT_EQ(askedFor, std::vector<std::string>{"getOfficeGroupInfo"});
}

// The member count is the reply's own "12" and is not recomputed, although only one member
// decodes: the text among the members is dropped. Numbers become text, and the member's id is read
// from "Id" here, whereas the picker's groups above send "id".
TEST(RecipientRecordsTest, GroupRepliesDecodeWithTheirMembersInOrder) {
    HomeSchoolGroupInfoDTO group;
    group.encodeFromDictionary(
        {{"group_id", 7},
         {"group_name", "教研组"},
         {"group_members_count", 12},
         {"group_members", {{{"Id", "9"}, {"name", "赵"}, {"tel", "138"}}, "not a member"}}});
    EXPECT_EQ(group.group_id, "7");
    EXPECT_EQ(group.group_members_count, "12");
    ASSERT_EQ(group.group_members.size(), 1u);
    EXPECT_EQ(group.group_members[0]->userId, "9");
    EXPECT_EQ(group.group_members[0]->userTel, "138");

    // A null member list decodes to an empty one.
    OfficeMessageGroupInfoDTO office;
    office.encodeFromDictionary({{"group_name", "办公室"}, {"group_members", nullptr}});
    EXPECT_EQ(office.group_name, "办公室");
    EXPECT_TRUE(office.group_members.empty());

    // Class groups use keys of their own, such as classmemberdata for the members, and a member
    // starts unselected.
    ClassroomGroupDTO classroom;
    classroom.encodeFromDictionary({{"className", "一班"},
                                    {"classroomId", "100"},
                                    {"classmemberdata", {{{"nickName", "甲"}, {"id", "m1"}}}}});
    EXPECT_EQ(classroom.className, "一班");
    ASSERT_EQ(classroom.classMemberList.size(), 1u);
    EXPECT_EQ(classroom.classMemberList[0]->dataId, "m1");
    EXPECT_FALSE(classroom.classMemberList[0]->isSelsected());
}

// The class forms of the header and the row, which no screen shows yet.
TEST_F(RecipientListTest, AClassHeaderTurnsItsArrowAndAClassMemberRowShowsTheContact) {
    auto classroom = std::make_shared<ClassroomGroupDTO>();
    classroom->className = "一班";
    auto header = ui::make<HeadView>();
    header->setFrame({0, 0, 375, 40});
    header->setClassroomGroup(classroom);
    EXPECT_EQ(header->titleLabel()->text(), "一班");
    EXPECT_TRUE(header->accessoryArrowImageView()->transform().isIdentity());
    // The click flips the open state on the shared class record; the arrow is checked only after
    // the header is bound to that record again.
    header->headBtnClick();
    EXPECT_TRUE(classroom->isOpened());
    header->setClassroomGroup(classroom);  // as the table's reload binds it again
    EXPECT_FALSE(header->accessoryArrowImageView()->transform().isIdentity());

    auto member = std::make_shared<ClassroomMemberDTo>();
    member->nickName = "甲";
    member->phone = "13800000000";
    auto cell = ui::make<RecipientListTableViewCell>();
    cell->creatClassroomAddressRecipientListCellItem_indexPath(member, {0, 0});
    EXPECT_EQ(cell->friendName->text(), "甲");
    EXPECT_EQ(cell->friendPhone->text(), "13800000000");
    EXPECT_EQ(cell->friendHeadImage->frame(), (ui::Rect{20, 10, 40, 40}));
    // A class contact is shown for information only: its row has no visible tick button.
    EXPECT_TRUE(cell->selectBtn->isHidden());
}

}  // namespace
}  // namespace lumesca::test
