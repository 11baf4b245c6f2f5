/*
 * Runs the detail screens of teacher and parent messages against a gateway scripted per command,
 * then checks the requests sent, the rows drawn and the screens pushed. SentDetailsTest logs a
 * teacher in and cans one detail reply; its open helper shows a page and waits for that reply to
 * reach it. MemberStatePagesTest adds a helper of the same shape for the read and reply lists. The
 * last two tests start from an outbox or inbox row instead, so the message id has to travel from
 * the tapped row into the detail's own request. Replies arrive asynchronously, so the tests wait
 * on a model or a call count before reading results.
 */
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MessageDetailFixture.h"
#include "support/ReplyFence.h"
#include "homeschool/CommentDetailInfoViewController.h"
#include "homeschool/CommentDetailTableViewCell.h"
#include "homeschool/HomeAndeSchoolViewController.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/MemberReadStateModel.h"
#include "homeschool/NotificationDetailViewController.h"
#include "homeschool/PHomeAndeSchoolViewController.h"
#include "homeschool/PNotificationDetailViewController.h"
#include "homeschool/ReadAndReplyStateTableViewCell.h"
#include "homeschool/ReadedDetailViewController.h"
#include "homeschool/RepliedDetailViewController.h"
#include "homeschool/SendDetailViewController.h"
#include "homeschool/SendStatusViewController.h"
#include "homework/HomeworkDetailViewController.h"
#include "account/LoginManager.h"
#include "platform/os/RunLoop.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ComposerAvailability.h"
#include "platform/sdk/MessageComposeViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The teacher's details of a sent notice, remark and homework, and the read and reply pages they open.
class SentDetailsTest : public MessageDetailFixture {
  protected:
    void SetUp() override {
        MessageDetailFixture::SetUp();
        logInTeacher();
        // The sent detail that open waits for. The tests lean on three values: presendTime is one
        // space rather than empty, voteJson holds a single option with 5 votes, and the numbers
        // come as text.
        answer("getMessageDetail", success({{"recvName", "一班"},
                                             {"sendTime", "2016-05-03 08:30:00"},
                                             {"presendTime", " "},
                                             {"readNum", "3"},
                                             {"unReadNum", "1"},
                                             {"msgContent", "明天春游"},
                                             {"voteJson", json::array({{{"voteContent", "去"}, {"voteNum", "5"}}})},
                                             {"msgAttachment", attachments(3)}}));
    }

    template <class Page>
    std::shared_ptr<Page> open(const std::function<void(Page&)>& configure = nullptr) {
        auto page = ui::make<Page>();
        // The id and whatever configure changes must be in place before showScreen, because
        // showing the page sends the request that carries them.
        page->dataMarkId = "55";
        if (configure) {
            configure(*page);
        }
        showScreen(page);
        // EXPECT rather than ASSERT, since gtest's fatal checks cannot be used in a function that
        // returns a value. After a timeout the page still comes back and the test carries on with
        // its model unset.
        EXPECT_TRUE(waitUntil([&] { return page->messageDetailHomeAndSchoolDto != nullptr; }));
        return page;
    }
};

TEST_F(SentDetailsTest, EachDetailAsksForItsKindAsASentMessage) {
    struct Case {
        std::function<std::shared_ptr<MessageDetailViewController>()> open;
        const char* kind;
        const char* title;
    };
    // Each page is wrapped in a lambda so that it opens inside the loop and not while the table is
    // built. That keeps the order of requests equal to the order of cases.
    const std::vector<Case> cases{
        {[this] { return open<NotificationDetailViewController>(); }, "2", "通知详情"},
        {[this] {
             // The same page class with another kind set beforehand: the request must carry 10
             // instead of the page's usual 2, while the title stays the notice's.
             return open<NotificationDetailViewController>(
                 [](NotificationDetailViewController& page) { page.smsMessageType = "10"; });
         },
         "10", "通知详情"},
        {[this] { return open<CommentDetailInfoViewController>(); }, "3", "评语详情"},
        {[this] { return open<HomeworkDetailViewController>(); }, "14", "作业详情"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto page = cases[i].open();
        // Index i fits only if every page sends exactly one detail request: a page that loaded
        // twice would shift the cases after it. The call is already recorded here because open
        // waited for its reply.
        const auto call = callsOf("getMessageDetail").at(i);
        EXPECT_EQ(call.field("id"), "55");
        EXPECT_EQ(call.field("type"), "2");
        EXPECT_EQ(call.field("smsMessageType"), cases[i].kind);
        EXPECT_EQ(page->title(), cases[i].title);
        auto& table = *page->tableView();
        // Row 0 stays at 60 because the canned presendTime, a single space, counts as no timed
        // send.
        EXPECT_EQ(*page->heightForRow(table, {0, 0}), 60) << "a blank timed-send time is none";
    }
}

TEST_F(SentDetailsTest, TheNoticeShowsItsVoteAndItsCountsOpenTheReadPageOnce) {
    // Scripted before the detail opens, so that the read page pushed further down finds its answer
    // ready: two members, one with flag 1 and one with flag 0.
    gateway.onCommand("getMessageUnreadList", [](const ServerCall&) {
        return ServerReply::encrypted(
            {{"result", "1"},
             {"data", json::array({{{"userId", "1"}, {"userName", "甲"}, {"phone", "13800000001"}, {"flag", "1"}},
                                   {{"userId", "2"}, {"userName", "乙"}, {"phone", "13800000002"}, {"flag", "0"}}})}});
    });
    const auto page = open<NotificationDetailViewController>();
    auto& table = *page->tableView();
    // Section 2 has one row per vote option, and the canned detail has one option.
    EXPECT_EQ(table.numberOfRows(2), 1);
    EXPECT_EQ(*page->heightForHeader(table, 2), 40);
    const auto option = std::dynamic_pointer_cast<CommentDetailTableViewCell>(cellOf(*page, 2, 0));
    ASSERT_TRUE(option);
    // The vote row borrows the comment cell: the sender label takes the option's position counted
    // from 1 and its text, so row 0 reads "1,去", and the time label takes the votes, 5 becoming
    // "5人".
    EXPECT_EQ(option->sendPersonLabel()->text(), "1,去");
    EXPECT_EQ(option->sendTimeLabel()->text(), "5人");

    // The row in section 1 carries the counts. Tapping it must hand the detail's own id, 55, to
    // the read page.
    table.tapRow({1, 0});
    const auto read = std::dynamic_pointer_cast<ReadedDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dataMarkId, "55");
    ASSERT_TRUE(waitUntil([&] { return read->memberStateListArr.size() == 2; }));
    EXPECT_EQ(callsOf("getMessageUnreadList").at(0).field("id"), "55");

    // Popped without animation, then the main loop is drained so that work queued by the detail's
    // return has run before the requests are counted. The count stays at the one request open
    // caused.
    navigation->popViewController(false);
    os::RunLoop::main().runPending();
    EXPECT_EQ(callsOf("getMessageDetail").size(), 1u) << "coming back loads nothing";
}

// ---- Read and reply pages ----

class MemberStatePagesTest : public SentDetailsTest {
  protected:
    // Shows a member list page on a scripted reply and waits for its rows. The handler stays in
    // the gateway after this function returns, so it captures its own copy of members.
    template <class Page>
    std::shared_ptr<Page> openList(const std::string& command, json members) {
        gateway.onCommand(command, [members](const ServerCall&) {
            return ServerReply::encrypted({{"result", "1"}, {"data", members}});
        });
        auto page = ui::make<Page>();
        page->dataMarkId = "55";
        showScreen(page);
        // Both conditions matter: with an empty members list the sizes would agree before anything
        // was asked, so a recorded call is required as well.
        EXPECT_TRUE(waitUntil([&] { return page->memberStateListArr.size() == members.size() && !callsOf(command).empty(); }));
        return page;
    }
    // Two members chosen for their edges: flag 1 with a phone number written with dashes, and an
    // empty flag with a phone that holds more than digits and dashes.
    static json members() {
        return json::array({{{"userName", "甲"}, {"phone", "138-0000-0001"}, {"flag", "1"}},
                            {{"userName", "乙"}, {"phone", "138;rm"}, {"flag", ""}}});
    }
};

// The same two flags go to both pages and only the wording differs: flag 1 reads "已读" on the read
// page and "已回" on the reply page, and an empty flag reads "未读" on the read page.
TEST_F(MemberStatePagesTest, StatesReadAsTheirPageSays) {
    const auto read = openList<ReadedDetailViewController>("getMessageUnreadList", members());
    EXPECT_EQ(read->title(), "已读");
    auto first = std::dynamic_pointer_cast<ReadAndReplyStateTableViewCell>(cellOf(*read, 0, 0));
    auto second = std::dynamic_pointer_cast<ReadAndReplyStateTableViewCell>(cellOf(*read, 0, 1));
    EXPECT_EQ(first->currentStateLabel()->text(), "已读");
    EXPECT_EQ(second->currentStateLabel()->text(), "未读");

    const auto replied = openList<RepliedDetailViewController>("getMessageUnRePlyList", members());
    EXPECT_EQ(replied->title(), "回复");
    first = std::dynamic_pointer_cast<ReadAndReplyStateTableViewCell>(cellOf(*replied, 0, 0));
    EXPECT_EQ(first->currentStateLabel()->text(), "已回");
}

// The read page loads again each time it shows: a load answered after a later one does not bring back the
// states the later one replaced.
TEST_F(MemberStatePagesTest, ALoadAnsweredAfterALaterOneLeavesTheNewerStates) {
    ReplyFence replies;
    // This first load runs on openList's own handler. The handler installed below replaces it, so
    // its counter starts with the second load.
    const auto read = openList<ReadedDetailViewController>("getMessageUnreadList", members());
    auto held = std::make_shared<ReplyGate>();
    json older = members();
    // The older answer differs from the newer only in the first member's flag, so that row's label
    // alone tells which answer the page kept: "未读" for the older, "已读" for the newer.
    older[0]["flag"] = "";
    auto answered = std::make_shared<std::atomic<int>>(0);
    gateway.onCommand("getMessageUnreadList", [held, older, newer = members(), answered](const ServerCall&) {
        // Only the first call to this handler gets the older members and the closed gate. Later
        // calls get the newer members at once.
        const bool first = ++*answered == 1;
        ServerReply reply = ServerReply::encrypted({{"result", "1"}, {"data", first ? older : newer}});
        if (first) {
            reply.gate = held;
        }
        return reply;
    });
    // Waiting for call 2 before showing the page again makes sure that call 2 is the one held back
    // and call 3 the one that replaces it.
    showRootAgain();
    ASSERT_TRUE(waitForCalls("getMessageUnreadList", 2));
    showRootAgain();
    ASSERT_TRUE(waitForCalls("getMessageUnreadList", 3));
    held->open();
    // The released answer must have arrived before the cell is read. Otherwise the check could
    // pass merely because the older states were still on their way.
    ASSERT_TRUE(replies.waitForEveryReply());
    const auto first = std::dynamic_pointer_cast<ReadAndReplyStateTableViewCell>(cellOf(*read, 0, 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->currentStateLabel()->text(), "已读");
}

// Follows one row from closed to open, then its two buttons, for a number that can be dialled and
// for one that cannot.
TEST_F(MemberStatePagesTest, ATapOpensTheRowAndItsButtonsReachOnlyRealNumbers) {
    const auto page = openList<ReadedDetailViewController>("getMessageUnreadList", members());
    auto& table = *page->tableView();
    // A closed row is 44 high. The tap sets isSelected on the member itself and the height doubles
    // to 88, which makes room for the call and text buttons.
    EXPECT_EQ(*page->heightForRow(table, {0, 0}), 44);
    table.tapRow({0, 0});
    EXPECT_TRUE(page->memberStateListArr[0]->isSelected);
    EXPECT_EQ(*page->heightForRow(table, {0, 0}), 88);
    auto row = std::dynamic_pointer_cast<ReadAndReplyStateTableViewCell>(cellOf(*page, 0, 0));
    ASSERT_FALSE(row->sendSMSBtn()->isHidden());

    ASSERT_TRUE(driver->tap(row->callPhoneBtn())) << driver->dump();
    EXPECT_EQ(os::URLOpener::shared().openedURLs(), std::vector<std::string>{"tel://13800000001"});
    ASSERT_TRUE(driver->tap(row->sendSMSBtn()));
    const auto composer = std::dynamic_pointer_cast<sdk::MessageComposeViewController>(navigation->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->recipients(), std::vector<std::string>{"13800000001"});
    // A reload brings the same two members again, so the size cannot show that it finished. The
    // front entry is remembered and the wait below ends when another object has taken its place.
    const auto firstLoad = page->memberStateListArr.front();
    ASSERT_TRUE(composer->cancel());
    // Lets the composer's dismissal run out, since the page reloads when it shows again.
    driver->advance(1);
    EXPECT_TRUE(waitForCalls("getMessageUnreadList", 2)) << "coming back from the composer reloads";
    ASSERT_TRUE(waitUntil([&] { return page->memberStateListArr.front() != firstLoad; }));
    driver->advance(1);

    // Taken after the reload, so the row is opened on the new entries and its cell fetched afresh.
    // Its phone, "138;rm", is not a dialable number.
    table.tapRow({0, 1});
    row = std::dynamic_pointer_cast<ReadAndReplyStateTableViewCell>(cellOf(*page, 0, 1));
    ASSERT_TRUE(driver->tap(row->callPhoneBtn()));
    ASSERT_TRUE(driver->tap(row->sendSMSBtn()));
    // The one URL is still the first row's call, so the second row added none.
    EXPECT_EQ(os::URLOpener::shared().openedURLs().size(), 1u) << "an unsafe number dials nothing";
    EXPECT_FALSE(navigation->presentedViewController()) << "and drafts nothing";
}

// ---- From the lists, end to end ----

TEST_F(SentDetailsTest, AnOutboxRowOpensTheSentDetailAndItsDeliveryList) {
    // The tapped row reaches its screen through this class name. The factory supplies the real
    // page, which the cast after the tap needs.
    ScopedClassRegistration realDetail("SendDetailViewController", [] { return ui::make<SendDetailViewController>(); });
    answer("getMessageNewDetail", success({{"recvName", "一班"}, {"totalNum", 1}, {"failNum", 1}}));
    answer("getMessageStutasList", success(json::array({{{"userId", "9"}, {"userName", "甲"}, {"stutas", 2}}})));
    // Only the sent column, type 2, gets a row. The inbox the list opens on stays empty, so row 31
    // can come only from the outbox.
    onList([](const ServerCall& call) {
        return ServerReply::encrypted(page(call.field("type") == "2" ? std::vector<json>{row("31", "2", "春游")}
                                                                     : std::vector<json>{}));
    });
    const auto list = show<HomeAndeSchoolViewController>("HomeAndeSchoolViewController");
    // Control 2001 is the outbox column. Its action is called directly instead of through a tap.
    list->selectionColumsView->btnAction(*std::dynamic_pointer_cast<ui::Control>(driver->findByTag(2001)));
    ASSERT_TRUE(waitForRows(*list, {"31"}));
    list->tableView()->tapRow({0, 0});
    const auto detail = std::dynamic_pointer_cast<SendDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    // iFail turns 1 from the scripted failNum, which shows that the detail's reply has been taken
    // in before the next tap.
    ASSERT_TRUE(waitUntil([&] { return detail->iFail == 1; }));
    EXPECT_EQ(callsOf("getMessageNewDetail").at(0).field("id"), "31");

    // The delivery list must ask with the same id, 31, that came from the outbox row and went
    // through the detail.
    ASSERT_TRUE(driver->tapText("发送状态明细>>"));
    const auto delivery = std::dynamic_pointer_cast<SendStatusViewController>(navigation->topViewController());
    ASSERT_TRUE(delivery);
    EXPECT_TRUE(waitUntil([&] { return delivery->arrStatuData.size() == 1; }));
    EXPECT_EQ(callsOf("getMessageStutasList").at(0).field("id"), "31");
}

TEST_F(SentDetailsTest, AnInboxRowOpensTheParentDetailWhichMarksItRead) {
    ScopedClassRegistration realDetail("PNotificationDetailViewController",
                                       [] { return ui::make<PNotificationDetailViewController>(); });
    logInParent({child("c1", "小明", "100")});
    // The current child is stored before the inbox shows. Its id is what the read mark must send
    // as studentid.
    os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "c1");
    onList([](const ServerCall&) { return ServerReply::encrypted(page({row("41", "2", "开会")})); });
    const auto inbox = show<PHomeAndeSchoolViewController>("PHomeAndeSchoolViewController");
    ASSERT_TRUE(waitForRows(*inbox, {"41"}));
    inbox->tableView()->tapRow({0, 0});
    const auto detail = std::dynamic_pointer_cast<PNotificationDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    // Nothing is tapped on the detail: opening it is enough to send messageRead for message 41.
    ASSERT_TRUE(waitForCalls("messageRead", 1));
    EXPECT_EQ(callsOf("messageRead").at(0).field("id"), "41");
    EXPECT_EQ(callsOf("messageRead").at(0).field("studentid"), "c1");
}

}  // namespace
}  // namespace lumesca::test
