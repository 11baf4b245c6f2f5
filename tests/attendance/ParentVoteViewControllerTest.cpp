/*
 * Takes a parent's vote from the list of options to the thanks page and back to the message it
 * belongs to. The fixture puts a message detail on the navigation stack, opens the vote screen
 * above it with options and a message id, and sends the chosen option as sendVote to a scripted
 * gateway. The reply decides whether the thanks page follows or the vote screen stays. The way
 * back from the thanks page depends on that detail still being on the stack.
 */
#include <gtest/gtest.h>

#include "AttendanceScreenFixture.h"
#include "attendance/ParentVoteResultViewController.h"
#include "attendance/ParentVoteViewController.h"
#include "homeschool/MessageDetailVoteJsonHomeAndSchoolDTO.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "support/ScopedClassRegistration.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

// Stands in for the parent's message detail, which the home-school messages build; the result page finds it
// by its class name.
class PNotificationDetailViewController : public ui::ViewController {};

class ParentVoteViewControllerTest : public AttendanceScreenFixture {
  protected:
    void SetUp() override {
        AttendanceScreenFixture::SetUp();
        // The cast gives null if the name leads to any class other than the one defined above, and
        // the assertion then ends the set-up.
        detail = std::dynamic_pointer_cast<PNotificationDetailViewController>(
            ui::ClassRegistry::shared().createController("PNotificationDetailViewController"));
        ASSERT_TRUE(detail);
        show(detail);
    }

    static std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO> option(const std::string& letter,
                                                                         const std::string& content) {
        auto record = std::make_shared<MessageDetailVoteJsonHomeAndSchoolDTO>();
        record->voteOption = letter;
        record->voteContent = content;
        return record;
    }

    // Opened by name from the detail, as the detail opens it.
    std::shared_ptr<ParentVoteViewController> openVote() {
        auto vote = std::dynamic_pointer_cast<ParentVoteViewController>(
            ui::ClassRegistry::shared().createController("ParentVoteViewController"));
        EXPECT_TRUE(vote);
        // The opener knows the screen only through this entry interface. It is filled before show,
        // so the options are there when the table is first built.
        auto* entry = static_cast<VoteViewControllerEntry*>(vote.get());
        entry->setVoteOptionArr(options);
        entry->setMessageId("m-42");
        show(vote);
        return vote;
    }

    // The row is the index in the options: 0 is "A", 1 is "B", 2 is "C". It must be a row the
    // table has, as the cast is not checked.
    std::shared_ptr<ui::Button> optionButton(const ParentVoteViewController& vote, int row) {
        return std::dynamic_pointer_cast<ParentVoteTableViewCell>(vote.tableView()->cellForRow({0, row}))->joinBtn;
    }

    // The tip lies over the vote screen, even once the thanks page covers it.
    static bool tipOn(ParentVoteViewController& vote, const std::string& text) {
        // Searches the whole tree under the vote's own view, so the result does not depend on
        // which controller is on top.
        return dumpViewTree(*vote.view()).find(text) != std::string::npos;
    }

    void submit(ParentVoteViewController& vote) {
        ASSERT_TRUE(driver.tap(vote.submitBrn()));
        runPending();
    }

    // As a member it is registered before SetUp creates the detail by name, and it lasts until the
    // fixture is destroyed, after TearDown.
    ScopedClassRegistration detailStandIn_{"PNotificationDetailViewController", [] {
                                               return std::static_pointer_cast<ui::Object>(
                                                   ui::make<PNotificationDetailViewController>());
                                           }};
    std::shared_ptr<PNotificationDetailViewController> detail;
    // Read by openVote at each opening, so a test that needs other options changes the list first.
    std::vector<std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO>> options{
        option("A", "同意"), option("B", "不同意"), option("C", "弃权")};
};

TEST_F(ParentVoteViewControllerTest, TheLastTappedOptionGoesOutOnTheTerminalClientPathForTheSelectedChild) {
    answerOnGateway("sendVote", {{"result", 1}, {"msg", "投票成功"}});
    const auto vote = openVote();
    // Each option's title is left-aligned, 10 points in from its button's left edge.
    for (int row = 0; row < 3; ++row) {
        const auto button = optionButton(*vote, row);
        // The title's frame is set by layout, so it has to run before the position is read.
        button->layoutIfNeeded();
        EXPECT_EQ(button->titleLabel()->frame().x(), 10);
    }
    EXPECT_EQ(optionButton(*vote, 1)->titleLabel()->text(), "不同意");
    ASSERT_TRUE(driver.tap(optionButton(*vote, 1)));
    // The second tap moves the choice from "B" to "A". Only one option may be selected, and the
    // request below must carry "A".
    ASSERT_TRUE(driver.tap(optionButton(*vote, 0)));
    EXPECT_TRUE(optionButton(*vote, 0)->isSelected());
    EXPECT_FALSE(optionButton(*vote, 1)->isSelected());
    EXPECT_FALSE(optionButton(*vote, 2)->isSelected());
    // Tapping the chosen option again keeps it chosen.
    ASSERT_TRUE(driver.tap(optionButton(*vote, 0)));
    EXPECT_TRUE(optionButton(*vote, 0)->isSelected());

    submit(*vote);
    ASSERT_TRUE(waitForGatewayCalls("sendVote", 1));
    const auto call = servers.gateway.lastCall("sendVote");
    EXPECT_EQ(call->request.path, "/Tarnwell/api/terminalClient/sendVote");
    EXPECT_EQ(call->field("id"), "m-42");
    EXPECT_EQ(call->field("option"), "A");
    // openVote names no child, so the vote goes out for the app-wide current one.
    EXPECT_EQ(call->field("studentid"), "7001");
    ASSERT_TRUE(waitUntil([&] { return tipOn(*vote, "投票成功"); }));
    // The tip can be up before the thanks page is, so pending work runs before the top controller
    // is checked.
    runPending();
    ASSERT_TRUE(std::dynamic_pointer_cast<ParentVoteResultViewController>(navigation->topViewController()));
    EXPECT_TRUE(driver.findByText("谢谢参与投票"));
}

TEST_F(ParentVoteViewControllerTest, AVoteOpenedForAnotherChildGoesAsThatChild) {
    answerOnGateway("sendVote", {{"result", 1}, {"msg", "投票成功"}});
    // Opened by hand instead of through openVote, because the child has to be set before the
    // screen is shown.
    auto vote = std::dynamic_pointer_cast<ParentVoteViewController>(
        ui::ClassRegistry::shared().createController("ParentVoteViewController"));
    ASSERT_TRUE(vote);
    auto* entry = static_cast<VoteViewControllerEntry*>(vote.get());
    entry->setVoteOptionArr(options);
    entry->setMessageId("m-43");
    entry->setChildrenId("7002");
    show(vote);
    ASSERT_TRUE(driver.tap(optionButton(*vote, 1)));
    submit(*vote);
    ASSERT_TRUE(waitForGatewayCalls("sendVote", 1));
    EXPECT_EQ(servers.gateway.lastCall("sendVote")->field("studentid"), "7002")
        << "not the app-wide current child, 7001";
}

// A reply to the vote and whether it should lead to the thanks page. The name only labels a
// failure.
struct VoteReplyCase {
    const char* name;
    nlohmann::json reply;
    bool thanked;
};

TEST_F(ParentVoteViewControllerTest, ReplyDecidesBetweenTheThanksAndStayingAndItsMsgIsAlwaysShown) {
    // Either sign of success is enough: ret 0 without any result, or result 1, also as text. The
    // third reply has neither, with result 0 and ret 5, so the screen stays.
    const VoteReplyCase cases[] = {
        {"ret 0 alone", {{"ret", "0"}, {"msg", "已提交"}}, true},
        {"result 1 as text", {{"result", "1"}, {"msg", "已提交"}}, true},
        {"result 0 and ret 5", {{"result", 0}, {"ret", 5}, {"msg", "您已投过票"}}, false},
    };
    for (const auto& reply : cases) {
        SCOPED_TRACE(reply.name);
        answerOnGateway("sendVote", reply.reply);
        const auto vote = openVote();
        ASSERT_TRUE(driver.tap(optionButton(*vote, 2)));
        // Calls add up over the cases, so the wait is for one more than before: the second case
        // starts at 1 and waits for 2.
        const auto sent = gatewayCalls("sendVote");
        submit(*vote);
        ASSERT_TRUE(waitForGatewayCalls("sendVote", sent + 1));
        const std::string msg = reply.reply["msg"];
        // Waited for in every case, as the server's msg is shown after a refusal as well as after
        // a success.
        ASSERT_TRUE(waitUntil([&] { return tipOn(*vote, msg); }));
        runPending();
        EXPECT_EQ(std::dynamic_pointer_cast<ParentVoteResultViewController>(navigation->topViewController()) !=
                      nullptr,
                  reply.thanked);
        if (!reply.thanked) {
            EXPECT_EQ(navigation->topViewController(), vote);
        }
        // Clears away the vote and, if it came, the thanks page, so the next case opens its vote
        // straight above the detail again.
        navigation->popToViewController(detail, false);
        advance(3);
    }
}

TEST_F(ParentVoteViewControllerTest, NothingGoesOutWithoutAChoiceAndATransportFailureKeepsTheScreen) {
    // Without options there are no rows to tap, so the submit below is certain to have no choice
    // behind it.
    options.clear();
    const auto empty = openVote();
    EXPECT_EQ(empty->tableView()->numberOfRows(0), 0);
    submit(*empty);
    EXPECT_TRUE(tipShown("请选择投票选项"));
    navigation->popToViewController(detail, false);

    options = {option("A", "同意"), option("B", "不同意")};
    // An HTTP error carries no msg to show, so the tip checked below is the app's own text.
    servers.gateway.onCommand("sendVote", [](const ServerCall&) { return ServerReply::httpError(500); });
    const auto vote = openVote();
    ASSERT_TRUE(driver.tap(optionButton(*vote, 1)));
    submit(*vote);
    ASSERT_TRUE(waitUntil([&] { return tipShown("请求失败"); }));
    EXPECT_EQ(navigation->topViewController(), vote);
    // One call in total also proves that the submit without a choice sent nothing.
    EXPECT_EQ(gatewayCalls("sendVote"), 1u);
}

TEST_F(ParentVoteViewControllerTest, BothThanksButtonsLandOnTheMessageDetailAndDoNothingWithoutOne) {
    for (const bool backButton : {false, true}) {
        SCOPED_TRACE(backButton ? "back button" : "返回");
        // With a vote and a thanks page above the detail, going back by a single page would land
        // on the vote. Both buttons have to skip it.
        show(ui::make<ParentVoteViewController>());
        show(ui::make<ParentVoteResultViewController>());
        if (backButton) {
            std::dynamic_pointer_cast<ParentVoteResultViewController>(navigation->topViewController())
                ->backBtnClicked();
        } else {
            ASSERT_TRUE(driver.tapText("返回"));
        }
        runPending();
        EXPECT_EQ(navigation->topViewController(), detail);
    }

    // Takes the detail off the stack, though the fixture still holds the object. The thanks page
    // then has nothing to go back to and stays on top.
    navigation->popToRootViewController(false);
    const auto thanks = ui::make<ParentVoteResultViewController>();
    show(thanks);
    ASSERT_TRUE(driver.tapText("返回"));
    runPending();
    EXPECT_EQ(navigation->topViewController(), thanks);
}

}  // namespace
}  // namespace lumesca::test
