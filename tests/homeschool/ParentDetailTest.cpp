/*
 * Tests the detail pages of a received notice and of received homework: what they fetch, when they
 * mark the message read, and what replying, voting, calling, copying and sharing send out. The
 * fixture's `data` is the message the loopback server answers with; a test edits it and then calls
 * open(), which registers the answer, shows the page and waits for the parsed detail. Results are
 * read from the calls the server recorded and from the platform objects for URLs, the pasteboard,
 * WeChat and pushed screens. Most requests are checked for their studentid, as the page must act
 * for the right child.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MessageDetailFixture.h"
#include "account/LoginManager.h"
#include "attendance/VoteViewControllerEntry.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/PNotificationDetailViewController.h"
#include "homework/PHomeworkDetailViewController.h"
#include "platform/net/NetworkActivity.h"
#include "platform/os/Device.h"
#include "platform/os/Pasteboard.h"
#include "platform/os/RunLoop.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// Stands in for the parent's vote screen and keeps what it was handed.
class ParentDetailVoteStandIn : public ui::ViewController, public VoteViewControllerEntry {
  public:
    // Keeps only the text of each option, in the order given, and appends to what is there, so
    // options handed over twice would show as doubled contents.
    void setVoteOptionArr(std::vector<std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO>> options) override {
        for (const auto& option : options) {
            contents.push_back(option->voteContent);
        }
    }
    void setMessageId(const std::string& id) override { messageId = id; }
    void setChildrenId(const std::string& childId) override { childrenId = childId; }
    std::vector<std::string> contents;
    std::string messageId;
    // Starts as a value that is no child's id, so that an id never handed over can be told from
    // one handed over empty.
    std::string childrenId = "<none>";
};

// A received notice from 张三 opened by a parent whose chosen child is "c1".
class ParentDetailTest : public MessageDetailFixture {
  protected:
    void SetUp() override {
        MessageDetailFixture::SetUp();
        logInParent({child("c1", "小明", "100")});
        // This stored choice is where the "c1" in the requests below comes from when a page is
        // given no child of its own.
        os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "c1");
        // A message without a vote and with a number that can be dialled; tests overwrite single
        // fields before opening. The text begins with the sender's prefix, which the copy test
        // expects untouched and the sharing test expects rewritten with the time.
        data = {{"sendName", "张三"},
                {"sendUserId", "6001"},
                {"sendTime", "2016-05-03 08:30:00"},
                {"sendPhone", "13800000000"},
                {"msgContent", "来自张三老师:周五交作业"},
                {"msgAttachment", json::array()}};
    }

    // Opens a page on message 77 with `data` as it stands at the call, so edits must come first.
    // The tag, id and kind are set before the page is shown, because showing it sets off the
    // fetch. It returns once the detail is there; the read mark may still be on its way, so tests
    // that need it wait for it themselves.
    template <class Page>
    std::shared_ptr<Page> open(int tag, const std::string& kind = "2") {
        answer("getMessageDetail", success(data));
        auto page = ui::make<Page>();
        page->initWithBtnTag(tag);
        page->setDataMarkId("77");
        page->setSmsMEssageType(kind);
        showScreen(page);
        // A function that returns a value cannot use a fatal gtest assertion, so a timeout is
        // recorded as a failure and the page is returned all the same.
        EXPECT_TRUE(waitUntil([&] { return page->messageDetailHomeAndSchoolDto != nullptr; }));
        return page;
    }

    json data;
};

TEST_F(ParentDetailTest, EachAppearanceFetchesAsTheChildAndMarksRead) {
    const auto page = open<PNotificationDetailViewController>(2001, "");
    ASSERT_TRUE(waitForCalls("messageRead", 1));
    const auto detail = callsOf("getMessageDetail").at(0);
    EXPECT_EQ(detail.field("id"), "77");
    EXPECT_EQ(detail.field("type"), "1");
    EXPECT_EQ(detail.field("smsMessageType"), "2") << "an empty kind is a notice";
    EXPECT_EQ(detail.field("studentid"), "c1");
    EXPECT_EQ(callsOf("messageRead").at(0).field("studentid"), "c1");
    EXPECT_FALSE(driver->findByText("分享") == nullptr);

    // Covering the page with a blank screen and uncovering it again makes it appear a second time.
    navigation->pushViewController(ui::make<ui::ViewController>(), false);
    navigation->popViewController(false);
    EXPECT_TRUE(waitForCalls("messageRead", 2)) << "coming back marks it read again";
    EXPECT_TRUE(waitForCalls("getMessageDetail", 2));
}

// Opened from an inbox that serves the second child while the app-wide child is the first: the detail,
// the read mark, 回复 and the vote all go as the second child's.
TEST_F(ParentDetailTest, ADetailOpenedForAnotherChildAsksMarksRepliesAndVotesAsThatChild) {
    // Filled when the page creates its vote screen, so null after the tap means that none was
    // created. It is declared before the registration whose lambda refers to it, and is therefore
    // destroyed after it.
    std::shared_ptr<ParentDetailVoteStandIn> vote;
    ScopedClassRegistration voteScreen("ParentVoteViewController", [&vote] {
        vote = ui::make<ParentDetailVoteStandIn>();
        return vote;
    });
    data["voteStatus"] = "0";
    data["voteJson"] = json::array({{{"voteOption", "A"}, {"voteContent", "去"}}});
    answer("getMessageDetail", success(data));
    // open() is not used here because it never sets a child. The child must be set before the page
    // is shown for the very first fetch to go out as "c2" and not as the stored "c1".
    const auto page = ui::make<PNotificationDetailViewController>();
    HomeSchoolScreenEntry& entry = *page;
    entry.initWithBtnTag(2001);
    entry.setDataMarkId("77");
    entry.setSmsMEssageType("2");
    entry.setChildrenId("c2");
    showScreen(page);
    ASSERT_TRUE(waitUntil([&] { return page->messageDetailHomeAndSchoolDto != nullptr; }));
    ASSERT_TRUE(waitForCalls("messageRead", 1));
    EXPECT_EQ(callsOf("getMessageDetail").at(0).field("studentid"), "c2");
    EXPECT_EQ(callsOf("messageRead").at(0).field("studentid"), "c2");

    ASSERT_TRUE(driver->tapText("回复"));
    ASSERT_TRUE(waitForCalls("messageReplied", 1));
    EXPECT_EQ(callsOf("messageReplied").at(0).field("studentid"), "c2");

    ASSERT_TRUE(driver->tapText("参与投票"));
    ASSERT_TRUE(vote);
    EXPECT_EQ(vote->childrenId, "c2");
    // Leaving the vote screen makes the notice appear again, which fetches the detail and marks it
    // read a second time.
    navigation->popViewController(false);

    const auto homework = ui::make<PHomeworkDetailViewController>();
    HomeworkScreenEntry& homeworkEntry = *homework;
    homeworkEntry.initWithBtnTag(2001);
    homeworkEntry.setDataMarkId("78");
    homeworkEntry.setChildrenId("c2");
    showScreen(homework);
    // Three of each command: the notice's first appearance, its return from under the vote screen,
    // and the homework page.
    ASSERT_TRUE(waitForCalls("messageRead", 3) && waitForCalls("getMessageDetail", 3));
    for (const char* command : {"getMessageDetail", "messageRead"}) {
        SCOPED_TRACE(command);
        const auto calls = callsOf(command);
        // The all_of below would also hold if the homework had asked nothing, since the notice's
        // calls alone would satisfy it, so a call for message 78 is required first.
        EXPECT_TRUE(
            std::ranges::any_of(calls, [](const ServerCall& call) { return call.field("id") == "78"; }));
        EXPECT_TRUE(std::ranges::all_of(
            calls, [](const ServerCall& call) { return call.field("studentid") == "c2"; }));
    }
    // The homework page shows no reply bar to tap, so its reply method is called directly, with a
    // throwaway button as the sender.
    homework->replyBtnActionDelegate(*ui::make<ui::Button>());
    ASSERT_TRUE(waitForCalls("messageReplied", 2));
    EXPECT_EQ(callsOf("messageReplied").back().field("studentid"), "c2");
}

TEST_F(ParentDetailTest, ATeacherFetchesAsChildZeroAndTheTeacherInboxOffersNoSharing) {
    // Replaces the parent logged in by SetUp. The studentid is then sent as "0" and not left out.
    logInTeacher();
    const auto page = open<PNotificationDetailViewController>(2000);
    ASSERT_TRUE(waitForCalls("messageRead", 1));
    EXPECT_EQ(callsOf("getMessageDetail").at(0).field("studentid"), "0");
    EXPECT_EQ(callsOf("messageRead").at(0).field("studentid"), "0");
    EXPECT_TRUE(driver->findByText("分享") == nullptr);
}

TEST_F(ParentDetailTest, AnOpenVoteShowsItsBarAndHandsOptionsAndIdToTheVoteScreen) {
    std::shared_ptr<ParentDetailVoteStandIn> vote;
    ScopedClassRegistration voteScreen("ParentVoteViewController", [&vote] {
        vote = ui::make<ParentDetailVoteStandIn>();
        return vote;
    });
    // A status of "0" is a vote still open, which brings up the bar; the next test sends "1" for a
    // closed one.
    data["voteStatus"] = "0";
    data["voteJson"] = json::array({{{"voteOption", "A"}, {"voteContent", "去"}}, {{"voteOption", "B"}, {"voteContent", "不去"}}});
    const auto page = open<PNotificationDetailViewController>(2001);
    const double height = ui::Screen::main().height();
    EXPECT_FALSE(page->joinVoteView()->isHidden());
    // The table gives up 100 points at the foot here but 50 when the vote is closed, so the vote
    // bar costs it 50 more above the bottom bar. On a screen 568 points high that is 404 against
    // 454.
    EXPECT_DOUBLE_EQ(page->tableView()->frame().height(), height - 64 - 100);
    EXPECT_DOUBLE_EQ(page->bottomView()->frame().y(), height - 50);

    ASSERT_TRUE(driver->tapText("参与投票"));
    ASSERT_TRUE(vote);
    EXPECT_EQ(navigation->topViewController(), vote);
    EXPECT_EQ(vote->contents, (std::vector<std::string>{"去", "不去"}));
    EXPECT_EQ(vote->messageId, "77");
}

TEST_F(ParentDetailTest, AClosedVoteKeepsItsBarHidden) {
    // The options are still sent with the closed vote, so it is the status and not a missing list
    // that hides the bar.
    data["voteStatus"] = "1";
    data["voteJson"] = json::array({{{"voteOption", "A"}, {"voteContent", "去"}}});
    const auto page = open<PNotificationDetailViewController>(2001);
    EXPECT_TRUE(page->joinVoteView()->isHidden());
    EXPECT_DOUBLE_EQ(page->tableView()->frame().height(), ui::Screen::main().height() - 64 - 50);
}

TEST_F(ParentDetailTest, CallsDialOnlyRealNumbers) {
    struct Case {
        const char* phone;
        const char* dialled;  // null: nothing opens
    };
    // Spaces and hyphens are dropped and a leading plus is kept, so "+86 138-0000-0000" dials
    // +8613800000000. A number with other characters is refused whole and not cut short:
    // "138;reboot" does not dial 138. "-" has no digit left to dial.
    const Case cases[] = {
        {"13800000000", "tel://13800000000"},
        {"+86 138-0000-0000", "tel://+8613800000000"},
        {"", nullptr},
        {"138;reboot", nullptr},
        {"12345//evil", nullptr},
        {"-", nullptr},
    };
    for (const auto& c : cases) {
        // Changing `data` is enough, because open() registers the answer anew and shows a new page
        // in each round.
        data["sendPhone"] = c.phone;
        const auto page = open<PNotificationDetailViewController>(2001);
        // A copy taken before the tap, since the opener still lists the URLs of earlier rounds;
        // only the difference belongs to this case.
        const auto before = os::URLOpener::shared().openedURLs();
        ASSERT_TRUE(driver->tapText("拨打电话"));
        const auto after = os::URLOpener::shared().openedURLs();
        if (c.dialled) {
            ASSERT_EQ(after.size(), before.size() + 1) << c.phone;
            EXPECT_EQ(after.back(), c.dialled);
        } else {
            EXPECT_EQ(after.size(), before.size()) << c.phone;
        }
    }
}

TEST_F(ParentDetailTest, ADeviceWithoutPhoneSaysSoAndDialsNothing) {
    // The number in `data` is one that dials on a phone, so the model is the only thing here that
    // can stop the call.
    os::Device::current().setModel("iPad");
    const auto page = open<PNotificationDetailViewController>(2001);
    ASSERT_TRUE(driver->tapText("拨打电话"));
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(driver->visibleAlert());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "无法拨打电话");
    EXPECT_EQ(alert->message(), "本机器不支持拨打电话!");
    EXPECT_TRUE(os::URLOpener::shared().openedURLs().empty());
}

// The server answers a reply mark it took without a code, which says nothing; only a code saying refused is
// told.
TEST_F(ParentDetailTest, OnlyAReplyMarkTheServerRefusesIsShown) {
    gateway.onCommand("messageReplied", [](const ServerCall&) {
        return ServerReply::encrypted({{"msg", "ok"}});
    });
    const auto page = open<PNotificationDetailViewController>(2001);
    ASSERT_TRUE(driver->tapText("回复"));
    ASSERT_TRUE(waitForCalls("messageReplied", 1));
    EXPECT_EQ(callsOf("messageReplied").at(0).field("studentid"), "c1");

    // Registering the command again replaces the first answer, so the second reply from the same
    // page is the one refused.
    gateway.onCommand("messageReplied", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "0"}, {"msg", "已回复过"}});
    });
    ASSERT_TRUE(driver->tapText("回复"));
    EXPECT_TRUE(waitUntil([&] { return tips(*page) == std::vector<std::string>{"已回复过"}; }));
    // That the first reply said nothing can be judged only when no more tips can come, so the
    // network must be idle and queued work done before the list is compared again. A tip for the
    // first reply would make it two entries long.
    ASSERT_TRUE(waitUntil([] { return !net::NetworkActivity::shared().isActive(); }));
    driver->runPending();
    EXPECT_EQ(tips(*page), std::vector<std::string>{"已回复过"}) << "the mark taken says nothing";
}

TEST_F(ParentDetailTest, ALongPressOnTheTextOpensOneCopyOverlayThatCopiesTheText) {
    const auto page = open<PNotificationDetailViewController>(2001);
    const auto text = cellOf(*page, 0, 1);
    ASSERT_TRUE(text);
    ASSERT_TRUE(driver->longPress(text, 1));
    ASSERT_TRUE(page->maskView());
    // Held on to, so that the same overlay can be compared after the second press and checked for
    // being hidden after the copy, whatever the page returns by then.
    const auto mask = page->maskView();
    driver->longPress(text, 1);  // the overlay covers the row now
    EXPECT_EQ(page->maskView(), mask) << "a second press opens no second overlay";
    // Its title is left-aligned, a row's margin inside the white box (which stands 20 points in from the
    // screen's edge), not pressed against the box's edge.
    const auto copy = std::dynamic_pointer_cast<ui::Button>(driver->findByText("复制"));
    ASSERT_TRUE(copy);
    // The label's position is read just below, so pending layout is carried out first.
    driver->window()->layoutIfNeeded();
    const auto& title = *copy->titleLabel();
    EXPECT_EQ(title.convertRect(title.bounds(), nullptr).x(), 20 + 15);
    EXPECT_EQ(title.text(), "复制");
    ASSERT_TRUE(driver->tapText("复制"));
    EXPECT_TRUE(mask->isHidden());
    EXPECT_EQ(os::Pasteboard::general().string(), "来自张三老师:周五交作业");
    EXPECT_EQ(tips(*page), std::vector<std::string>{"已复制"});
}

// ---- Received homework ----

TEST_F(ParentDetailTest, HomeworkLoadsAndMarksReadOnceAndRepliesInAChat) {
    const auto page = open<PHomeworkDetailViewController>(2001);
    ASSERT_TRUE(waitForCalls("messageRead", 1));
    // open() passed the kind "2", yet the request carries "14": the homework page asks with its
    // own kind and not with the one it was given.
    EXPECT_EQ(callsOf("getMessageDetail").at(0).field("smsMessageType"), "14");
    EXPECT_EQ(page->title(), "作业详情");
    EXPECT_TRUE(driver->findByText("回复") == nullptr) << "the screen shows no bar";

    navigation->pushViewController(ui::make<ui::ViewController>(), false);
    navigation->popViewController(false);
    // Work queued by the return is run before the calls are counted, so the count is not taken too
    // early.
    os::RunLoop::main().runPending();
    EXPECT_EQ(callsOf("getMessageDetail").size(), 1u) << "later appearances fetch nothing";

    page->replyBtnActionDelegate(*ui::make<ui::Button>());
    ASSERT_TRUE(waitForCalls("messageReplied", 1));
    // The 6001 in the conversation's name is the sendUserId from `data`, so the chat opened is the
    // one with the sender of the homework. The same name is passed to the chat screen below,
    // together with the sender's name as its title text.
    EXPECT_EQ(conversations(), std::vector<std::string>{"1034_6001/0"});
    const auto screens = pushedScreens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].className, "ChatMainViewController");
    EXPECT_EQ(screens[0].arguments["initWithMsg"], json({"1034_6001", "1034_6001", "张三"}));
}

TEST_F(ParentDetailTest, HomeworkShareStripsTheSenderPrefixOnlyWhenItIsThere) {
    struct Case {
        const char* content;
        const char* shared;
    };
    // The shared text is the sender's prefix with the time put in, followed by the content without
    // its own prefix. The first content loses the prefix; the second has none and stays whole, so
    // both share the same text. "短" is shorter than the prefix, so cutting by length without
    // looking would run past its end.
    const Case cases[] = {
        {"来自张三老师:周五交作业", "来自张三老师(2016-05-03 08:30:00):周五交作业"},
        {"周五交作业", "来自张三老师(2016-05-03 08:30:00):周五交作业"},
        {"短", "来自张三老师(2016-05-03 08:30:00):短"},
    };
    // Registered once for all rounds, unlike the detail, whose answer changes with each case.
    answer("isHaveAttachment", {{"result", "1"}, {"attachment", 0}});
    for (const auto& c : cases) {
        data["msgContent"] = c.content;
        const auto page = open<PHomeworkDetailViewController>(2001);
        ASSERT_TRUE(driver->tapText("分享"));
        ASSERT_TRUE(driver->tap(driver->findByTag(MessageShareSheet::kWeChatTag)));
        // Requests of earlier rounds stay in the list, so the last one is the one to compare with
        // this case.
        EXPECT_EQ(sdk::WeChatApi::shared().sentRequests().back().text, c.shared) << c.content;
    }
}

TEST_F(ParentDetailTest, HomeworkFromTheTeacherInboxOffersNoSharing) {
    // The parent from SetUp is still logged in, so the tag 2000 alone takes the share button away;
    // the same page opened with 2001 has it in the test above.
    const auto page = open<PHomeworkDetailViewController>(2000);
    EXPECT_TRUE(driver->findByText("分享") == nullptr);
}

}  // namespace
}  // namespace lumesca::test
