/*
 * Drives the parent's message inbox against a scripted gateway and checks the list requests it
 * sends, the rows and title it shows, and the screens its rows push. A test logs a parent in, may
 * store a current child, then opens the inbox; that order matters because the checks expect the
 * first request to name the child chosen by then. List replies come from the shared rows vector
 * unless a test installs its own handler with onList. What follows from a reply or a background
 * request is awaited before it is checked, since it need not be there when the tap returns.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HomeSchoolListFixture.h"
#include "account/LoginManager.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/MessageShareSheet.h"
#include "homeschool/PHomeAndeSchoolViewController.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/QQApi.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "widgets/SelectMonthView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// Each test gets a fresh fixture object, so changing rows or the list handler in one test does not
// reach the next.
class ParentInboxTest : public HomeSchoolListFixture {
  protected:
    void SetUp() override {
        HomeSchoolListFixture::SetUp();
        // The handler holds the fixture, not a copy of the rows, and builds the page on each
        // request. A test can therefore assign rows after SetUp, as long as it does so before the
        // inbox asks.
        onList([this](const ServerCall&) { return ServerReply::encrypted(page(rows)); });
    }

    // callEntry keeps two cases apart: an inbox whose initWithChild is not called here, and one
    // that gets the call with a null child. A child passed without callEntry is ignored. The
    // lambda borrows both parameters by reference, so it has to run before this method returns.
    std::shared_ptr<PHomeAndeSchoolViewController> showInbox(std::shared_ptr<LoginUserChildrenInfoDTO> given = nullptr,
                                                             bool callEntry = false) {
        return show<PHomeAndeSchoolViewController>("PHomeAndeSchoolViewController",
                                                   [&](PHomeAndeSchoolViewController& inbox) {
                                                       if (callEntry) {
                                                           inbox.initWithChild(given);
                                                       }
                                                   });
    }
    // Decodes the same JSON that the login uses, so the given child carries the id, name and class
    // of its login entry.
    static std::shared_ptr<LoginUserChildrenInfoDTO> childRecord(const json& fields) {
        auto decoded = std::make_shared<LoginUserChildrenInfoDTO>();
        decoded->encodeFromDictionary(fields);
        return decoded;
    }
    // The counters marked seen: "type:classid".
    std::set<std::string> markedCounters() {
        // A set, so a counter marked twice counts once. A mark for class 302 with type 1 becomes
        // "1:302".
        std::set<std::string> marked;
        for (const auto& call : gateway.calls()) {
            if (call.command == "getNewNotice") {
                // The field is itself JSON text: an object whose last_notice is the list of marks.
                // Without the field the fallback is an empty object, and at() below throws, so a
                // malformed request fails the test instead of being skipped.
                const json notice = json::parse(call.field("last_notice").value_or("{}"));
                for (const auto& entry : notice.at("last_notice")) {
                    marked.insert(entry.at("type").get<std::string>() + ":" + entry.at("classid").get<std::string>());
                }
            }
        }
        return marked;
    }
    // Counts requests, not distinct counters: two requests for the same class satisfy a count of
    // two. That is why the tests compare markedCounters() afterwards.
    bool waitForMarks(std::size_t count) {
        return waitUntil([&] {
            std::size_t calls = 0;
            for (const auto& call : gateway.calls()) {
                // The comparison adds 1 for a matching command and 0 for another.
                calls += call.command == "getNewNotice";
            }
            return calls >= count;
        });
    }

    // The last argument is the class id, which comes back in the marks: 301 gives "1:301" for the
    // first child, 302 gives "1:302" for the second.
    const json first = child("c1", "小明", "301");
    const json second = child("c2", "小红", "302");
    // The two kinds differ on purpose: the row tests expect kind 14 to open the homework details
    // and kind 4 the notification details.
    std::vector<json> rows{row("41", "14", "来自张老师老师:完成练习"), row("42", "4", "期中成绩")};
};

// The login holds two children, yet the given one decides everything: the request carries c2, the
// title is her name, no switch button appears, and only her class 302 is marked as seen.
TEST_F(ParentInboxTest, AChildGivenByTheHomeTabIsTheOnlyOneServed) {
    logInParent({first, second});
    const auto inbox = showInbox(childRecord(second), true);
    const auto call = listCalls().front();
    EXPECT_EQ(call.field("studentid"), "c2");
    EXPECT_EQ(call.field("type"), "1");
    EXPECT_EQ(call.field("smsMessageType"), "2,14");
    EXPECT_EQ(call.field("page"), "1");
    EXPECT_EQ(call.field("time"), kMonth);
    EXPECT_EQ(call.field("keyValue"), "");
    EXPECT_EQ(inbox->title(), "小红");
    EXPECT_FALSE(driver->findByText("切换孩子"));
    ASSERT_TRUE(waitForMarks(1));
    EXPECT_EQ(markedCounters(), std::set<std::string>{"1:302"});
}

// The home tab opens the inbox for the second child while the app-wide child is the first: a row's reply
// mark and the details its rows open go as the second child's, so the teacher's lists credit that child.
TEST_F(ParentInboxTest, AnInboxOpenedForTheSecondChildRepliesAndOpensRowsAsThatChild) {
    logInParent({first, second});
    // The stored child differs from the given one, so a reply or a pushed screen that fell back to
    // the stored id would show c1 below.
    os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "c1");
    const auto inbox = showInbox(childRecord(second), true);
    // The rows must be loaded first, because the reply and the taps address them by index path:
    // section 0 is message 41, section 1 is message 42.
    ASSERT_TRUE(waitForRows(*inbox, {"41", "42"}));

    // The row's reply, as the row's cell hands it to the inbox.
    inbox->replayBtnActionHomeworkListTableViewCellDelegate_indexPath(*ui::make<ui::Button>(), {0, 0});
    ASSERT_TRUE(waitUntil([this] { return gateway.lastCall("messageReplied").has_value(); }));
    EXPECT_EQ(gateway.lastCall("messageReplied")->field("studentid"), "c2");

    ASSERT_TRUE(inbox->tableView()->tapRow({0, 0}));
    ASSERT_TRUE(inbox->tableView()->tapRow({1, 0}));
    std::vector<std::string> childrenOfOpened;
    for (const auto& opened : pushedScreens()) {
        if (opened.className != "ChatMainViewController") {
            childrenOfOpened.push_back(opened.arguments.value("setChildrenId", "<none>"));
        }
    }
    EXPECT_EQ(childrenOfOpened, (std::vector<std::string>{"c2", "c2"}));
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey(KEY_CURRENT_CHILERENID), "c1")
        << "the app-wide child stays as it was";
}

// The entry call is made with a null child, so the child comes from the login: its single child c1
// is asked for, and there is nobody to switch to.
TEST_F(ParentInboxTest, WithoutAGivenChildOneChildIsServedAloneAndNoneSendsNoId) {
    logInParent({first});
    auto inbox = showInbox(nullptr, true);
    EXPECT_EQ(listCalls().front().field("studentid"), "c1");
    EXPECT_FALSE(driver->findByText("切换孩子"));
    EXPECT_EQ(inbox->title(), "") << "the title names the current child only";
}

// The request still goes out when the login holds no child; its studentid field is present but
// empty.
TEST_F(ParentInboxTest, AParentWithoutChildrenAsksWithAnEmptyId) {
    logInParent({});
    const auto inbox = showInbox();
    EXPECT_EQ(listCalls().front().field("studentid"), "");
    EXPECT_EQ(inbox->title(), "");
    EXPECT_FALSE(driver->findByText("切换孩子"));
}

TEST_F(ParentInboxTest, TwoChildrenFollowTheCurrentChildAndTheSwitchChangesIt) {
    // Names each row after the child asked for, such as "for-c2", so the rows on screen prove
    // whose page is shown.
    onList([](const ServerCall& call) {
        return ServerReply::encrypted(page({row("for-" + call.field("studentid").value_or(""), "2", "通知")}));
    });
    logInParent({first, second});
    // c2 is second in the login, so serving it shows that the stored id wins over the login order.
    os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "c2");
    const auto inbox = showInbox();
    EXPECT_EQ(listCalls().front().field("studentid"), "c2");
    EXPECT_EQ(inbox->title(), "小红");
    // Unlike the inbox of a given child, this one marks the classes of both children, whichever of
    // them is shown.
    ASSERT_TRUE(waitForMarks(2));
    EXPECT_EQ(markedCounters(), (std::set<std::string>{"1:301", "1:302"}));
    ASSERT_TRUE(waitForRows(*inbox, {"for-c2"}));

    ASSERT_TRUE(driver->tapText("切换孩子"));
    const auto sheet = driver->visibleAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "切换孩子");
    // Cancel comes first, then the children in login order.
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"取消", "小明", "小红"}));
    ASSERT_TRUE(sheet->pressButton("小明"));
    // The first list request came from opening the inbox, the second from the switch, which starts
    // again at page 1.
    ASSERT_TRUE(waitUntil([this] { return listCalls().size() == 2; }));
    EXPECT_EQ(listCalls().back().field("studentid"), "c1");
    EXPECT_EQ(listCalls().back().field("page"), "1");
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey(KEY_CURRENT_CHILERENID), "c1") << "the app-wide child";
    EXPECT_EQ(inbox->title(), "小明");

    ASSERT_TRUE(waitForRows(*inbox, {"for-c1"}));
    ASSERT_TRUE(driver->tapText("切换孩子"));
    // Cancelling must leave both the stored child and the title as the earlier switch set them.
    ASSERT_TRUE(driver->visibleAlert()->pressButton("取消"));
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey(KEY_CURRENT_CHILERENID), "c1");
    EXPECT_EQ(inbox->title(), "小明");
}

// Column and month are separate choices that together form the request. The taps change one at a
// time, and the row ids, built from the request, show that the other one stayed: "3,4@201604/1/hw"
// is the second column after going back a month.
TEST_F(ParentInboxTest, ColumnsAskForTheirKindsFromPageOneAndRowsOpenTheirDetails) {
    // Rows named after what was asked: "<filter>@<month>/<page>" and a kind.
    onList([](const ServerCall& call) {
        const std::string asked = call.field("smsMessageType").value_or("") + "@" + call.field("time").value_or("") +
                                  "/" + call.field("page").value_or("");
        return ServerReply::encrypted(page({row(asked + "/hw", "14", "作业"), row(asked + "/score", "4", "成绩")}));
    });
    logInParent({first});
    const auto inbox = showInbox();
    ASSERT_TRUE(waitForRows(*inbox, {"2,14@201605/1/hw", "2,14@201605/1/score"}));
    ASSERT_TRUE(driver->tap(driver->findByTag(2001)));
    ASSERT_TRUE(waitForRows(*inbox, {"3,4@201605/1/hw", "3,4@201605/1/score"}));
    ASSERT_TRUE(driver->tap(inbox->changeMonthView->previousMonthBtn()));
    ASSERT_TRUE(waitForRows(*inbox, {"3,4@201604/1/hw", "3,4@201604/1/score"})) << "a month change keeps the column";
    // Returning to the first column keeps April: the filter is "2,14" again but the month stays
    // 201604.
    ASSERT_TRUE(driver->tap(driver->findByTag(2000)));
    ASSERT_TRUE(waitForRows(*inbox, {"2,14@201604/1/hw", "2,14@201604/1/score"}));

    EXPECT_TRUE(cellAt(*inbox, 0)->shareBtn() && !cellAt(*inbox, 0)->shareBtn()->isHidden()) << "every row shares";
    // Each message has a section of its own, so {0, 0} is the homework row and {1, 0} the score
    // row.
    ASSERT_TRUE(inbox->tableView()->tapRow({0, 0}));
    ASSERT_TRUE(inbox->tableView()->tapRow({1, 0}));
    const auto opened = pushedScreens();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].className, "PHomeworkDetailViewController");
    // Homework details get no kind argument, whereas the notification screen below is also told
    // the kind, here "4".
    EXPECT_EQ(
        opened[0].arguments,
        (json{{"initWithBtnTag", 2001}, {"setDataMarkId", "2,14@201604/1/hw"}, {"setChildrenId", "c1"}}));
    EXPECT_EQ(opened[1].className, "PNotificationDetailViewController");
    EXPECT_EQ(opened[1].arguments, (json{{"initWithBtnTag", 2001},
                                         {"setDataMarkId", "2,14@201604/1/score"},
                                         {"setSmsMEssageType", "4"},
                                         {"setChildrenId", "c1"}}));
}

// "成绩评语" whose first page fails shows no rows, not the notices and homework of "作业通知".
TEST_F(ParentInboxTest, AColumnWhoseFirstPageFailsShowsNoneOfTheOtherColumnsRows) {
    logInParent({first});
    const auto inbox = showInbox();
    // The first column's rows must be on screen before the failure, otherwise an empty list would
    // prove nothing.
    ASSERT_TRUE(waitForRows(*inbox, {"41", "42"}));
    onList([](const ServerCall&) { return ServerReply::httpError(500); });
    ASSERT_TRUE(driver->tap(driver->findByTag(2001)));
    // The tip shows that the failure has been handled, so the list can be checked now.
    ASSERT_TRUE(waitUntil([this] { return driver->findByText("请求失败") != nullptr; }));
    EXPECT_TRUE(rowIds(*inbox).empty());
    EXPECT_EQ(inbox->tableView()->numberOfSections(), 0);
}

// 切换孩子 to 小红 whose page is refused or fails: 小明's messages would stay under her name, and open and
// be marked read with her id.
TEST_F(ParentInboxTest, AChildSwitchWhosePageDoesNotComeShowsNoneOfTheOtherChildsMessages) {
    // The two ways a page can fail to come: a reply with result "0", whose own msg becomes the
    // tip, and an HTTP error, which shows a fixed text.
    const struct {
        const char* name;
        ServerReply secondChilds;
        const char* tip;
    } cases[] = {
        {"refused", ServerReply::encrypted({{"result", "0"}, {"msg", "列表忙"}}), "列表忙"},
        {"failed", ServerReply::httpError(500), "请求失败"},
    };
    logInParent({first, second});
    for (const auto& tried : cases) {
        SCOPED_TRACE(tried.name);
        // Each round has to store c1 again, since the switch in the round before left the second
        // child current.
        os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "c1");
        // The handler keeps its own copy of the reply, so it does not depend on the loop variable
        // after the round ends.
        onList([received = tried.secondChilds](const ServerCall& call) {
            if (call.field("studentid") == "c2") {
                return received;
            }
            return ServerReply::encrypted(page({row("for-c1", "2", "通知")}));
        });
        const auto inbox = showInbox();
        ASSERT_TRUE(waitForRows(*inbox, {"for-c1"}));

        ASSERT_TRUE(driver->tapText("切换孩子"));
        ASSERT_TRUE(driver->visibleAlert()->pressButton("小红"));
        ASSERT_TRUE(waitUntil([&] { return driver->findByText(tried.tip) != nullptr; }));
        EXPECT_EQ(inbox->title(), "小红");
        EXPECT_TRUE(rowIds(*inbox).empty());
        EXPECT_EQ(inbox->tableView()->numberOfSections(), 0);
        EXPECT_FALSE(inbox->tableView()->tapRow({0, 0})) << "nothing of 小明's opens under 小红";
        EXPECT_TRUE(pushedScreens().empty());
    }
}

// The share text is rebuilt as sender, time, colon and message, and a leading sender prefix is cut
// so the name is not given twice. Row 51 loses it; row 52 has it only at the end and keeps it; row
// 53 is shorter than the prefix and stays whole; row 54 has no sender name, so its prefix is
// "来自老师:".
TEST_F(ParentInboxTest, TheShareTextDropsTheSenderPrefixOnlyWhereTheTextBeginsWithIt) {
    logInParent({first});
    rows = {row("51", "2", "来自张老师老师:明天春游"),
            row("52", "2", "明天春游，来自张老师老师:"),
            row("53", "2", "来自张老", {{"sendUserName", "张老师"}}),
            row("54", "2", "来自老师:不具名", {{"sendUserName", nullptr}})};
    // Only message 51 has an attachment, so only its share text ends with a link.
    gateway.onCommand("isHaveAttachment", [](const ServerCall& call) {
        if (call.field("id") == "51") {
            return ServerReply::encrypted({{"attachment", 1}, {"url", "http://pages.test/51"}});
        }
        return ServerReply::encrypted({{"attachment", 0}});
    });
    const auto inbox = showInbox();
    ASSERT_TRUE(waitForRows(*inbox, {"51", "52", "53", "54"}));
    const std::vector<std::string> expected{
        "来自张老师老师(2016-05-03 08:30:00):明天春游 链接:http://pages.test/51",
        "来自张老师老师(2016-05-03 08:30:00):明天春游，来自张老师老师:",
        "来自张老师老师(2016-05-03 08:30:00):来自张老",
        "来自老师(2016-05-03 08:30:00):不具名",
    };
    for (int section = 0; section < 4; ++section) {
        SCOPED_TRACE(section);
        inbox->shareBtnClickWithMessageID(
            inbox->homeworkListArr()[static_cast<std::size_t>(section)]->dataMarkId.value());
        // The sheet has its data only after the attachment request is answered, so sharing has to
        // wait for it.
        ASSERT_TRUE(waitUntil([&] { return !inbox->shareSheet()->dataDict().is_null(); }));
        inbox->shareSheet()->shareToQQ();
        // get_if gives null when the last send was not a text, which the assertion catches before
        // the text is read.
        const auto* text = std::get_if<sdk::QQTextObject>(&sdk::QQApi::shared().sends().back().request.content);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, expected[static_cast<std::size_t>(section)]);
    }
}

}  // namespace
}  // namespace lumesca::test
