/*
 * Checks class discussions from decoding a record and measuring its row up to the list, detail,
 * comment list and composer screens. The record and height tests need no server; the screen tests
 * log a user in, script the host's reply for each command and read back the calls it recorded.
 * Most of them set a reply, open a screen, act, wait for a condition, and then compare both what
 * was sent and what is shown. The list and the detail it opens share one record object, so a
 * change made in one must be visible in the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ClassFeedFixture.h"
#include "classspace/ADTDiscussMsg.h"
#include "classspace/AddDiscussViewController.h"
#include "classspace/ClassCommentListViewController.h"
#include "classspace/ClassSpaceCommentListCell.h"
#include "classspace/ClassSpaceDetailViewController.h"
#include "classspace/ClassSpaceTableViewCell.h"
#include "classspace/ClassSpaceViewController.h"
#include "classspace/DiscussMainView.h"
#include "classspace/ForwardMsg.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/LocalImageHelper.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "media/AudioButton.h"
#include "platform/img/Bitmap.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "support/EmojiBarCases.h"
#include "support/EmojiPanelFinger.h"
#include "support/ScopedEnvironment.h"
#include "support/TestCertificateAuthority.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SelectEmojiScrollerView.h"
#include "widgets/SpeCommonTableView.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

using nlohmann::json;

// The default author 3003 is not the logged-in user 1001, so such an entry cannot be deleted. The
// comment count of 2 is what the detail's comment button shows, whatever the comment list itself
// returns.
json discussJson(std::int64_t id, std::int64_t userId = 3003) {
    return {{"id", id}, {"userid", userId}, {"userName", "王老师"}, {"message", "讨论 " + std::to_string(id)},
            {"time", "2026-05-10 08:00:00"}, {"praise_count", 0}, {"ispraise", 0}, {"comment_count", 2}};
}

// Builds a page newest first: (100, 3) gives the ids 100, 99, 98. With `ownEvery` set, ids
// divisible by it belong to user 1001, so (100, 4, 2) makes 100 and 98 the user's own. Zero means
// no own entries, and testing it first keeps the remainder from dividing by zero.
json discussPage(std::int64_t firstId, int count, std::int64_t ownEvery = 0) {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        const std::int64_t id = firstId - i;
        list.push_back(discussJson(id, ownEvery != 0 && id % ownEvery == 0 ? 1001 : 3003));
    }
    return {{"result", "1"}, {"msglist", list}};
}

TEST(DiscussRecordTest, DecodingReadsEveryFormOfAnEntry) {
    // An entry with no keys at all must decode to empty values instead of failing, since the host
    // may leave fields out.
    const auto plain = ADTDiscussMsg::initWithDic(json::object());
    EXPECT_EQ(plain.m_Message, "");
    EXPECT_EQ(plain.m_DiscussType, 0);

    // The type is a set of bits: a quoted text, picture and voice in one entry are joined with OR.
    // The entry's own picture address is turned from small to big, in the folder and the file name
    // alike, while the quoted picture's address stays as it came.
    const struct {
        json entry;
        std::int64_t id;
        std::int64_t type;
        std::string imgUrl;
        std::string quotedImgUrl;
        std::string quotedMessage;
    } cases[] = {
        {{{"id", 42}, {"message", "好"}}, 42, ADTDiscussMsg::kOwnText, "", "", ""},
        {{{"id", "42"}, {"imgurl", "http://h/small/small_1.jpg"}, {"o_imgurl", "http://h/small_2.jpg"}},
         42,
         ADTDiscussMsg::kOwnPicture,
         "http://h/big/big_1.jpg",
         "http://h/small_2.jpg",
         ""},
        {{{"id", nullptr}, {"video", "v.spx"}}, 0, ADTDiscussMsg::kOwnVoice, "", "", ""},
        // Number or text, an id beyond 2^53 keeps its last digit; one beyond 64 bits reads as none.
        {{{"id", 9007199254740993}}, 9007199254740993, 0, "", "", ""},
        {{{"id", "9007199254740993"}}, 9007199254740993, 0, "", "", ""},
        {{{"id", 1e300}}, 0, 0, "", "", ""},
        {{{"id", "nan"}}, 0, 0, "", "", ""},
        // Without a quoted id the quoted text is kept but marks nothing.
        {{{"o_id", 0}, {"o_message", "原文"}}, 0, 0, "", "", "原文"},
        {{{"o_id", "7"}, {"o_message", "原文"}, {"o_imgurl", "p.jpg"}, {"o_video", "v.spx"}},
         0,
         ADTDiscussMsg::kQuotedText | ADTDiscussMsg::kQuotedPicture | ADTDiscussMsg::kQuotedVoice,
         "",
         "p.jpg",
         "原文"},
    };
    for (const auto& c : cases) {
        const auto message = ADTDiscussMsg::initWithDic(c.entry);
        EXPECT_EQ(message.m_MsgId, c.id) << c.entry.dump();
        EXPECT_EQ(message.m_DiscussType, c.type) << c.entry.dump();
        EXPECT_EQ(message.m_ImgUrl, c.imgUrl) << c.entry.dump();
        EXPECT_EQ(message.m_O_ImgUrl, c.quotedImgUrl) << c.entry.dump();
        EXPECT_EQ(message.m_O_Message, c.quotedMessage) << c.entry.dump();
    }
    auto author = ADTDiscussMsg::initWithDic({{"userimage", "http://h/head/"}, {"userid", 3003}});
    EXPECT_EQ(author.getUserImageURL(), "http://h/head/small_3003.jpg");
    // The measured heights hang on the record, so this first gives the original some; only then
    // does their absence in the copy prove anything.
    author.m_highInfo = discussRowHeights(author);
    const auto copy = author.copyWithZone();
    EXPECT_FALSE(copy.m_highInfo) << "a copy lays itself out again";
    EXPECT_EQ(copy.m_UserId, 3003);
}

class DiscussHeightsTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Row heights come from wrapped text, so the screen size is fixed here instead of being
        // taken from the surroundings.
        ui::Screen::main().set(320, 568);
        // Only this one code is known to the table, which leaves "(#未知)" as the unknown code in
        // the test of the shown text.
        InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(nlohmann::ordered_json{{"(#微笑)", "emoji_1"}});
    }
    void TearDown() override {
        InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(std::nullopt);
        UiFixture::TearDown();
    }
    // Drops the fraction of the measured height, so 33.6 would count as 33. The expected values
    // must be cut the same way as the row heights, or the exact comparisons below would fail on
    // fractions.
    static double measured(const std::string& text) {
        return static_cast<double>(static_cast<std::int64_t>(
            FontSizeUtil::sizeOfString_withFont_withWidth(text, ui::Font::system(14), 230).height));
    }
};

TEST_F(DiscussHeightsTest, RowHeightsAddTheDiscussionsOwnPartsOnly) {
    const std::string longText(120, 'w');
    // The voice entry also quotes a long text, yet its expected text height is 0, because only the
    // discussion's own parts count. In the emoji entry the text is measured as shown, with the
    // picture in place of the code, not as received.
    const struct {
        json entry;
        double text;
        double picture;
        double voice;
    } cases[] = {
        {json::object(), 0, 0, 0},
        {{{"message", longText}, {"imgurl", "p.jpg"}}, measured(longText), 120, 0},
        {{{"video", "v.spx"}, {"o_id", 5}, {"o_message", longText}}, 0, 0, 30},
        {{{"message", "好(#微笑)"}}, measured(discussShownText("好(#微笑)")), 0, 0},
    };
    for (const auto& c : cases) {
        const auto heights = discussRowHeights(ADTDiscussMsg::initWithDic(c.entry));
        EXPECT_EQ(heights->m_TextHeight, c.text) << c.entry.dump();
        EXPECT_EQ(heights->m_PicHeight, c.picture) << c.entry.dump();
        EXPECT_EQ(heights->m_AudioHeight, c.voice) << c.entry.dump();
        // The 40 points around the text are added only when there is text, while the base of 50 is
        // always there. An empty entry is therefore 50 high, and the voice entry is 0 + 0 + 30 +
        // 50 = 80.
        const double textBlock = c.text > 0 ? c.text + 40 : 0;
        EXPECT_EQ(heights->m_GHeight, textBlock + c.picture + c.voice + 50) << c.entry.dump();
        // Stays 0 even for the entry that quotes another one: this function does not measure the
        // quoted part. A composer fills that height in from the source when it quotes.
        EXPECT_EQ(heights->m_O_GHeight, 0);
    }
    // A known code is replaced by its picture, while an unknown one stays readable as typed.
    EXPECT_NE(discussShownText("好(#微笑)(#未知)"), "好(#微笑)(#未知)");
    EXPECT_NE(discussShownText("好(#微笑)(#未知)").find("(#未知)"), std::string::npos);
}

TEST_F(DiscussHeightsTest, TheShortTimeReadsOnlyAFullTime) {
    EXPECT_EQ(discussShortTime(""), "");
    EXPECT_EQ(discussShortTime("2026-03"), "") << "a short time is not read at positions it lacks";
    // Month and day lose their leading zeros, and the year and the clock time are left out.
    EXPECT_EQ(discussShortTime("2025-03-03 09:05:33"), "3月3日");
}

// The discussions talk to the class-space host, a TLS server of the test authority.
class DiscussionsTest : public test::ClassFeedFixture {
  protected:
    // Sets the one reply that each later call of `command` gets until the next `answer` for it.
    // Call it before the action that sends the request, or the earlier reply may be served.
    void answer(const std::string& command, json reply) {
        servers.classSpace.onCommand(command,
                                     [reply](const test::ServerCall&) { return test::ServerReply::encrypted(reply); });
    }
    // Returns the calls in the order they were recorded, so index 0 is the test's first and
    // `back()` its newest. They add up over the whole test, which is why some tests take a count
    // first and compare against it.
    std::vector<test::ServerCall> callsNamed(const std::string& command) const {
        std::vector<test::ServerCall> named;
        for (auto& call : servers.classSpace.calls()) {
            if (call.command == command) {
                named.push_back(call);
            }
        }
        return named;
    }
    std::size_t callsOf(const std::string& command) const { return callsNamed(command).size(); }

    void SetUp() override {
        ClassFeedFixture::SetUp();
        // User 1001 is the owner that `discussPage` gives to own entries. The name here is the one
        // comments go out under when the class has no contact row for the user.
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
            {{"userId", "1001"}, {"token", "token-1001"}, {"userType", "1"}, {"userName", "李老师"}}));
        // Each sending command succeeds by default, so a test only overrides the reply it is
        // about.
        for (const char* command : {"praisediscuss", "deletediscuss", "adddiscuss", "adddiscusscomment",
                                    "discusspic", "adddiscussfile"}) {
            answer(command, {{"result", "1"}});
        }
        answer("getdiscusscommentlist", {{"result", "1"}, {"msglist", json::array()}});
        answer("getdiscusslist", discussPage(100, 3));
    }

    // Opens the list of the fixture's class. The page request is still under way when this
    // returns, so callers wait for the row count before they read rows.
    std::shared_ptr<ClassSpaceViewController> openList() {
        auto group = std::make_shared<ADTIMGroup>();
        group->m_strId = kClassId;
        group->m_strSchoolName = "实验小学";
        group->m_strGroupName = "三年二班";
        auto list = ui::make<ClassSpaceViewController>();
        list->initWithGroup(group);
        navigation->pushViewController(list, false);
        driver->runPending();
        return list;
    }

    // Opens a composer for a new discussion. It quotes nothing, so there are no row heights to
    // pass.
    std::shared_ptr<AddDiscussViewController> openComposer() {
        ADTDiscussMsg fresh;
        fresh.m_ClassId = kClassId;
        auto composer = ui::make<AddDiscussViewController>();
        composer->initWithDiscussMsg_withHeight_withType(fresh, nullptr, AddDiscussViewController::kNewDiscussion);
        navigation->pushViewController(composer, false);
        driver->runPending();
        return composer;
    }

    // The comment list of the class's discussion `id`, pushed.
    std::shared_ptr<ClassCommentListViewController> openComments(std::int64_t id) {
        auto record = std::make_shared<ADTDiscussMsg>(ADTDiscussMsg::initWithDic(discussJson(id)));
        // The host's entries carry no class id, so it is set by hand here; the list does the same
        // for the rows it loads. Without it the comment would go out with no class.
        record->m_ClassId = kClassId;
        auto comments = ui::make<ClassCommentListViewController>();
        comments->initWithDiscussMsg(record);
        navigation->pushViewController(comments, false);
        runPending();
        return comments;
    }

    // ---- The bars' emoji and sending, as a person does them ----
    static constexpr const char* kRefusal = "稍后再试";
    // The emoji panel standing in for the bar's keyboard, or null.
    static std::shared_ptr<SelectEmojiScrollerView> emojiPanelOf(const InputAndUploadView& bar) {
        // The cast gives null when the input view is missing or is some other view, so the result
        // also answers whether the panel is up.
        return std::dynamic_pointer_cast<SelectEmojiScrollerView>(bar.m_comment()->inputView());
    }
    // Presses the emoji at `position`, after `bringUp` when the panel is not up yet; the panel may come
    // with a short animation.
    void pickEmoji(const InputAndUploadView& bar, int position, const std::function<void()>& bringUp) {
        // `bringUp` runs only while the panel is down, because its taps might otherwise put the
        // panel away. The wait ends after at most 10 steps of 0.1, one second in all, and a panel
        // still missing then fails at the press.
        if (!emojiPanelOf(bar)) {
            bringUp();
            for (int step = 0; step < 10 && !emojiPanelOf(bar); ++step) {
                advance(0.1);
            }
        }
        ASSERT_TRUE(test::pressEmoji(emojiPanelOf(bar), position, *driver)) << "no emoji at " << position;
    }
    // Sends what the bar holds to `command`, which the test has the server refuse with kRefusal so that the
    // screen stays as it is, and answers the text the server got. The refusal's tip covers the screen for
    // a moment: this waits until it is gone, as a person would before the next edit.
    std::string sendRefused(const InputAndUploadView& bar, const std::string& command) {
        // Counted before the tap, so that `calls[sent]` below is the call this tap made and not an
        // earlier one.
        const std::size_t sent = callsOf(command);
        const std::string tip = std::string("发送失败:") + kRefusal;
        EXPECT_TRUE(driver->tap(bar.send_btn()));
        // If the refusal's tip never appears, an empty text goes back and the caller's comparison
        // fails, instead of an old message passing as the new one.
        if (!waitUntil([&] { return driver->findByText(tip) != nullptr; })) {
            return std::string();
        }
        // Waits at most 10 steps of 0.5, five seconds in all, for the tip to go.
        for (int step = 0; step < 10 && driver->findByText(tip); ++step) {
            advance(0.5);
        }
        const auto calls = callsNamed(command);
        return calls.size() > sent ? calls[sent].field("content").value_or("") : std::string();
    }

    static std::vector<std::int64_t> ids(const ClassSpaceViewController& list) {
        std::vector<std::int64_t> shown;
        for (const auto& message : list.discussions()) {
            shown.push_back(message->m_MsgId);
        }
        return shown;
    }

    // Being a member, this is in place before `SetUp` runs, so the first connection to the host
    // already finds the test authority's certificate.
    test::ScopedEnvironment trustTestAuthority_{"LUMESCA_CA_FILE",
                                                test::TestCertificateAuthority::shared().certificateFile().c_str()};
};

TEST_F(DiscussionsTest, TheListPagesAfterItsLastRowAndRefreshesFromTheTop) {
    // Has to come before `openList`, which asks for the first page as soon as the screen is
    // pushed.
    answer("getdiscusslist", discussPage(100, 25));
    auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 25; }));
    EXPECT_EQ(list->title(), "实验小学三年二班");
    auto first = callsNamed("getdiscusslist").front();
    EXPECT_EQ(first.field("clazz_id"), kClassId);
    // Id 0 asks for the newest page; any later page names the last id already shown.
    EXPECT_EQ(first.field("msgid"), "0");
    EXPECT_EQ(first.field("page_size"), "25");
    EXPECT_EQ(list->discussions()[0]->m_ClassId, kClassId);
    // An entry without text, picture or voice is 50 high, so more than 50 shows that the message
    // was measured.
    EXPECT_GT(list->discussions()[0]->m_highInfo->m_GHeight, 50);

    // The first page ran from 100 down to 76, so the next one starts at 75 and its 5 rows make 30.
    answer("getdiscusslist", discussPage(75, 5));
    list->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 30; }));
    EXPECT_EQ(callsNamed("getdiscusslist").back().field("msgid"), "76") << "the page after the 25th row";

    answer("getdiscusslist", {{"result", "0"}, {"desc", "忙"}});
    list->requestData(true);
    ASSERT_TRUE(waitUntil([&] { return callsOf("getdiscusslist") == 3; }));
    // The condition above is met once the host has recorded the call; this lets the refusal reach
    // the list before the rows are counted.
    runPending();
    EXPECT_EQ(list->discussions().size(), 30u) << "a refused page keeps the rows";

    answer("getdiscusslist", discussPage(200, 2));
    // This only marks the list as out of date. The reload happens when the screen next appears,
    // which the call to `viewWillAppear` stands for.
    list->refreshPreView();
    EXPECT_TRUE(list->m_needFresh());
    list->viewWillAppear(false);
    ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 2; }));
    // A refresh from the top replaces the 30 old rows and does not merge with them.
    EXPECT_EQ(ids(*list), (std::vector<std::int64_t>{200, 199}));
}

// A pull-down and a pull-up together: the pull-down shows the newest discussions, whatever order their
// answers come in. A pull-up asked while the pull-down is out waits for it (the footer spins until the
// pull-down lands) instead of making it stale; a pull-up out before the pull-down is the one made stale.
TEST_F(DiscussionsTest, APullDownIsNeverLostToAPullUp) {
    struct Case {
        const char* name;
        bool pullUpFirst;
        // Requests sent in the case: a pull-up that waits for the pull-down sends none of its own,
        // so the first case counts 1, while in the second both go out.
        std::size_t pagesAsked;
    };
    const Case cases[] = {
        {"pull-down, then pull-up", false, 1},
        {"pull-up, then pull-down answered first", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows run from 100 down to 77, so the following page starts at 76 and the newest
        // page, 124 down to 101, sits right above them. No id is in two pages, and the ids shown
        // tell which page landed.
        answer("getdiscusslist", discussPage(100, 24));
        auto list = openList();
        ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 24; }));
        auto topGate = std::make_shared<test::ReplyGate>();
        auto nextGate = std::make_shared<test::ReplyGate>();
        // Whichever is asked second is answered at once; the first waits for its gate.
        const auto firstGate = c.pullUpFirst ? nextGate : topGate;
        servers.classSpace.onCommand("getdiscusslist", [=](const test::ServerCall& call) {
            const bool top = call.field("msgid") == "0";
            auto reply = test::ServerReply::encrypted(top ? discussPage(124, 24) : discussPage(76, 24));
            // Only the request made first gets a gate. In the second case that is the pull-up, so
            // its answer is held until the newer pull-down has landed.
            if ((top ? topGate : nextGate) == firstGate) {
                reply.gate = firstGate;
            }
            return reply;
        });
        // Both cases share one server, so its calls are counted from here.
        const std::size_t asked = callsOf("getdiscusslist");
        const auto pullDown = [&] { list->tableView()->_header()->beginRefreshing(); };
        const auto pullUp = [&] { list->tableView()->_footer()->beginRefreshing(); };
        c.pullUpFirst ? pullUp() : pullDown();
        ASSERT_TRUE(waitUntil([&] { return callsOf("getdiscusslist") == asked + 1; }));
        c.pullUpFirst ? pullDown() : pullUp();
        // Only in the second case can the newest rows arrive while the gate is shut. Waiting for
        // 124 makes sure the held page comes in afterwards and really is stale.
        if (c.pullUpFirst) {
            ASSERT_TRUE(waitUntil([&] { return list->discussions().front()->m_MsgId == 124; }));
        }
        // Releases the held answer. In the second case it carries 76 down to 53, which the list
        // must drop.
        firstGate->open();
        ASSERT_TRUE(waitForEveryReply());
        ASSERT_TRUE(waitUntil([&] {
            return !list->tableView()->_header()->isRefreshing() &&
                   !list->tableView()->_footer()->isRefreshing();
        })) << "the pull-down's landing ends both controls";
        EXPECT_EQ(callsOf("getdiscusslist"), asked + c.pagesAsked);
        const auto shown = ids(*list);
        // Exactly 24 rows, from 124 to 124 - 23 = 101: nothing of the page below was added and no
        // old row was left behind.
        ASSERT_EQ(shown.size(), 24u);
        EXPECT_EQ(shown.front(), 124);
        EXPECT_EQ(shown.back(), 101) << "the newest discussions the person pulled down for";
        // Sorted when read backwards means the ids fall from front to back. Equal ids would then
        // be neighbours, so looking at neighbours is enough to find a repeated one.
        EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()) &&
                    std::adjacent_find(shown.begin(), shown.end()) == shown.end())
            << "newest first, each discussion once";
        // Takes the screen away, so that the next case starts with a new list.
        navigation->popToRootViewController(false);
        runPending();
    }
}

TEST_F(DiscussionsTest, OnlyOwnDiscussionsAreDeletedByTheirIdOnceTheServerTookIt) {
    answer("getdiscusslist", discussPage(100, 4, 2));  // 100 and 98 are the user's own
    auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 4; }));

    // For a row of another author no question may open and no id may be kept as waiting for
    // deletion.
    list->askToDeleteRow(1);  // 99, someone else's
    runPending();
    EXPECT_FALSE(driver->find<CommonAlertView>());
    EXPECT_FALSE(list->pendingDeleteId());

    list->askToDeleteRow(2);  // 98
    runPending();
    ASSERT_TRUE(driver->find<CommonAlertView>());
    EXPECT_TRUE(driver->findByText(ClassSpaceViewController::kDeleteQuestion));
    // A refresh while the question is open moves the rows.
    answer("getdiscusslist", discussPage(101, 5, 2));
    // The rows become 101, 100, 99, 98, 97, so row 2, where the question was asked, now holds 99.
    // Deleting by row would hit the wrong discussion; the id kept when the question opened still
    // names 98.
    list->requestData(true);
    ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 5; }));

    answer("deletediscuss", {{"result", "0"}, {"desc", "不能删除"}});
    ASSERT_TRUE(driver->tapText("确认"));
    ASSERT_TRUE(waitUntil([&] { return callsOf("deletediscuss") == 1; }));
    EXPECT_EQ(callsNamed("deletediscuss")[0].field("id"), "98");
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("不能删除") != nullptr; }));
    EXPECT_EQ(list->discussions().size(), 5u) << "a refused delete keeps the row";
    // Lets the refusal's tip go before the next question is opened.
    advance(2.0);

    // The host answers a deletion it made without a code.
    answer("deletediscuss", {{"msg", "删除成功"}});
    list->askToDeleteRow(3);  // 98 again, now one row further down
    runPending();
    ASSERT_TRUE(driver->tapText("确认"));
    ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 4; }));
    // Only 98 is gone, and the rows around it keep their order.
    EXPECT_EQ(ids(*list), (std::vector<std::int64_t>{101, 100, 99, 97}));

    list->askToDeleteRow(1);  // 100
    runPending();
    ASSERT_TRUE(driver->tapText("取消"));
    runPending();
    // The refused and the accepted deletion make 2; cancelling sends nothing.
    EXPECT_EQ(callsOf("deletediscuss"), 2u);
    EXPECT_EQ(list->discussions().size(), 4u);
}

TEST_F(DiscussionsTest, PraiseFlipsTheSharedRecordOnlyOnTheServersYes) {
    auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 3; }));
    // Holds the record itself, so the checks below see a change made through the cell.
    const auto record = list->discussions()[0];
    auto cell = std::dynamic_pointer_cast<ClassSpaceTableViewCell>(
        list->cellForRow(*list->tableView(), ui::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->m_labelFor()->currentTitle(), "赞(0)");

    cell->praiseBtnClicked(*cell->m_labelFor());
    ASSERT_TRUE(waitUntil([&] { return record->m_PraiseCount == 1; }));
    // Type 0 asks to praise and -1 to take the praise back. The value follows from the row's state
    // when the button is pressed, so the second press, after a successful praise, sends -1.
    EXPECT_EQ(callsNamed("praisediscuss")[0].field("type"), "0");
    EXPECT_EQ(callsNamed("praisediscuss")[0].field("id"), "100");
    EXPECT_EQ(cell->m_labelFor()->currentTitle(), "赞(1)");
    EXPECT_TRUE(cell->m_labelFor()->isSelected());

    answer("praisediscuss", {{"result", "0"}, {"desc", "稍后再试"}});
    cell->praiseBtnClicked(*cell->m_labelFor());
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("稍后再试") != nullptr; }));
    EXPECT_EQ(callsNamed("praisediscuss")[1].field("type"), "-1");
    // A refused withdrawal leaves count and flag as they were, because the record changes only
    // after the host has agreed.
    EXPECT_EQ(record->m_PraiseCount, 1);
    EXPECT_EQ(record->m_IsPraise, 1);

    // The detail works on the same record.
    list->didSelectRow(*list->tableView(), ui::IndexPath{0, 0});
    runPending();
    auto detail = std::dynamic_pointer_cast<ClassSpaceDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    // Compares pointers: the detail must hold the list's own object, not an equal copy, or a
    // praise given there would not show in the list.
    EXPECT_EQ(detail->discussMsg(), record);
    EXPECT_EQ(detail->m_btnPraise()->currentTitle(), "赞(1)");
}

// A second press before the first is answered asks for the same (the row has not changed yet): the row ends
// in the state asked for, counted once, as the server holds it.
TEST_F(DiscussionsTest, APraisePressedTwiceBeforeItsAnswerCountsOnce) {
    // One gate holds both answers back, so the second tap is certain to come before the first
    // reply.
    auto gate = std::make_shared<test::ReplyGate>();
    servers.classSpace.onCommand("praisediscuss", [gate](const test::ServerCall&) {
        auto reply = test::ServerReply::encrypted({{"result", "1"}});
        reply.gate = gate;
        return reply;
    });
    auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 3; }));
    // Taken from the table and not built anew through the list, since the driver has to tap the
    // cell that is on screen.
    const auto row = std::dynamic_pointer_cast<ClassSpaceTableViewCell>(list->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(row);
    ASSERT_TRUE(driver->tap(row->m_labelFor()));
    ASSERT_TRUE(driver->tap(row->m_labelFor()));
    ASSERT_TRUE(waitUntil([&] { return callsOf("praisediscuss") == 2; }));
    gate->open();
    ASSERT_TRUE(waitForEveryReply());
    for (const auto& call : callsNamed("praisediscuss")) {
        EXPECT_EQ(call.field("type"), "0");
    }
    // Two granted praises must not count to 2, nor may the second undo the first.
    EXPECT_EQ(row->m_labelFor()->currentTitle(), "赞(1)");
    EXPECT_TRUE(row->m_labelFor()->isSelected());
    EXPECT_EQ(list->discussions()[0]->m_IsPraise, 1);
}

TEST_F(DiscussionsTest, TheDetailShowsTheFirstCommentsAndPassesRefreshesOn) {
    answer("getdiscusscommentlist",
           {{"result", "1"},
            {"msglist", {{{"userimage", "http://h/a.jpg"}, {"userName", "家长甲"}, {"text", "收到"}, {"time", "05-10"}},
                         {{"userName", "家长乙"}, {"text", "好"}, {"time", "05-11"}}}}});
    auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 3; }));
    list->didSelectRow(*list->tableView(), ui::IndexPath{0, 1});
    runPending();
    auto detail = std::dynamic_pointer_cast<ClassSpaceDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), ClassSpaceDetailViewController::kTitle);
    ASSERT_TRUE(waitUntil([&] { return detail->data().size() == 2; }));
    EXPECT_EQ(callsNamed("getdiscusscommentlist")[0].field("id"), "99");
    // The table grows with its rows: 2 rows of 80 points make 160.
    EXPECT_EQ(detail->m_tableList()->frame().height(), 160);
    EXPECT_EQ(detail->m_labelUsr()->text(), "王老师");
    EXPECT_EQ(detail->m_btnComment()->currentTitle(), "评论(2)");
    EXPECT_TRUE(detail->m_audioBtn()->isHidden());
    // This record has neither picture nor voice, so the buttons and the line are placed straight
    // from the end of the text, at 60 and 110 points below it.
    EXPECT_EQ(detail->m_btnPraise()->frame().minY(), detail->m_content()->frame().maxY() + 60);
    EXPECT_EQ(detail->separator()->frame().minY(), detail->m_content()->frame().maxY() + 110);

    // A comment list opened from the detail: its sent comment reloads it and refreshes every opener, the
    // detail beneath as it shows again, once.
    detail->AddDiscussCommentClicked();
    runPending();
    auto comments = std::dynamic_pointer_cast<ClassCommentListViewController>(navigation->topViewController());
    ASSERT_TRUE(comments);
    ASSERT_TRUE(waitUntil([&] { return comments->data().size() == 2; }));
    comments->uploadComment("同意");
    ASSERT_TRUE(waitUntil([&] { return callsOf("adddiscusscomment") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return list->m_needFresh(); }));
    // The detail's load is the first, the comment list's own the second, and the reload after
    // sending the third. The detail lies beneath and must not ask yet; its reload is the fourth,
    // after the pop.
    ASSERT_TRUE(waitUntil([&] { return callsOf("getdiscusscommentlist") == 3; }));
    ASSERT_TRUE(waitForEveryReply());
    navigation->popViewController(false);
    runPending();
    ASSERT_TRUE(waitUntil([&] { return callsOf("getdiscusscommentlist") == 4; }));
    ASSERT_TRUE(waitForEveryReply());
    detail->AddDiscussCommentClicked();
    runPending();
    comments = std::dynamic_pointer_cast<ClassCommentListViewController>(navigation->topViewController());
    ASSERT_TRUE(comments);
    ASSERT_TRUE(waitForEveryReply());

    // The server takes the next comment, and the reloads after it fail: they are not the comment's failure.
    servers.classSpace.onCommand("getdiscusscommentlist",
                                 [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    // Counted after every earlier reply is in, so each of the two failing reloads below can be
    // told apart: the comment list's is the first and the detail's the second.
    const auto reloads = callsOf("getdiscusscommentlist");
    comments->uploadComment("再议");
    ASSERT_TRUE(waitUntil([&] { return callsOf("getdiscusscommentlist") == reloads + 1; }));
    // The failed answer has to be handled before the check, or the missing error text would prove
    // nothing.
    ASSERT_TRUE(waitForEveryReply());
    runPending();
    EXPECT_FALSE(driver->findByText("请求失败")) << "the comment list";
    navigation->popViewController(false);
    runPending();
    ASSERT_TRUE(waitUntil([&] { return callsOf("getdiscusscommentlist") == reloads + 2; }));
    ASSERT_TRUE(waitForEveryReply());
    runPending();
    EXPECT_FALSE(driver->findByText("请求失败")) << "the detail under it";
}

// The lists answer their rows' heights and taps through the table itself, as a person meets them.
TEST_F(DiscussionsTest, RowsTakeTheirHeightsAndColoursAndATappedRowOpensItsDetail) {
    const ui::Color green = ui::Color::rgb(53, 195, 169);
    answer("getdiscusscommentlist",
           {{"result", "1"},
            {"msglist", {{{"userName", "家长甲"}, {"text", "收到"}, {"time", "05-10"}},
                         {{"userName", "家长乙"}, {"text", "好"}, {"time", "05-11"}}}}});
    auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 3; }));
    auto& table = *list->tableView();
    table.layoutIfNeeded();
    // The header is so thin that it takes no visible room above the first row.
    EXPECT_DOUBLE_EQ(table.rectForHeader(0).height(), 0.01);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Compares the height the table laid out with the one stored on the record, so a list that
        // measured well but answered the table wrongly would fail here.
        EXPECT_DOUBLE_EQ(table.rectForRow({0, row}).height(),
                         list->discussions()[static_cast<std::size_t>(row)]->m_highInfo->m_GHeight);
    }
    const auto firstRow = std::dynamic_pointer_cast<ClassSpaceTableViewCell>(table.cellForRow({0, 0}));
    ASSERT_TRUE(firstRow);
    EXPECT_EQ(firstRow->m_labelUsr()->textColor(), green) << "authors' names are green";

    // Goes through the table's own tap handling, where other tests call `didSelectRow` directly.
    ASSERT_TRUE(list->tableView()->tapRow({0, 1}));
    runPending();
    auto detail = std::dynamic_pointer_cast<ClassSpaceDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->discussMsg()->m_MsgId, 99);
    ASSERT_TRUE(waitUntil([&] { return detail->data().size() == 2; }));
    auto& comments = *detail->m_tableList();
    comments.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(comments.rectForHeader(0).height(), 0.01);
    // The second row is checked because its position depends on the first; both comment lists use
    // the same fixed height of 80.
    EXPECT_DOUBLE_EQ(comments.rectForRow({0, 1}).height(), 80);
    EXPECT_EQ(detail->m_labelUsr()->textColor(), green);
    ASSERT_TRUE(detail->separator()->backgroundColor());
    EXPECT_EQ(*detail->separator()->backgroundColor(), ui::Color::rgb(238, 238, 238, 0.5)) << "a pale line";
    const auto comment = std::dynamic_pointer_cast<ClassSpaceCommentListCell>(comments.cellForRow({0, 0}));
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->m_userLab()->textColor(), green);

    detail->AddDiscussCommentClicked();
    runPending();
    auto commentList =
        std::dynamic_pointer_cast<ClassCommentListViewController>(navigation->topViewController());
    ASSERT_TRUE(commentList);
    ASSERT_TRUE(waitUntil([&] { return commentList->data().size() == 2; }));
    commentList->m_tableList()->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(commentList->m_tableList()->rectForHeader(0).height(), 0.01);
    EXPECT_DOUBLE_EQ(commentList->m_tableList()->rectForRow({0, 1}).height(), 80);
}

// The middle of the first web address the label drew.
std::optional<ui::Point> discussLinkPoint(labelInHomeworkCell& label) {
    // The link rectangles are read after a layout, since they describe the text as drawn. A label
    // without a link gives an empty result, which the callers assert on before touching.
    label.layoutIfNeeded();
    if (label.richTextRunRectDic().empty()) {
        return std::nullopt;
    }
    return label.richTextRunRectDic().front().rect.center();
}

// Starts and ends the touch at the same point, which makes it a tap on whatever lies there.
void touchDiscussText(labelInHomeworkCell& label, ui::Point where) {
    label.touchesBegan_withEvent(where);
    label.touchesEnded_withEvent(where);
}

TEST_F(DiscussionsTest, LinksInRowsInTheDetailAndInItsCommentsOpenOutsideTheApp) {
    // The opener is shared by the whole process, so it is emptied here and again at the end, or
    // addresses from one test would count in another.
    os::URLOpener::shared().reset();
    auto page = discussPage(100, 1);
    page["msglist"][0]["message"] = "看 http://a.cn/row 吧";
    answer("getdiscusslist", page);
    answer("getdiscusscommentlist",
           {{"result", "1"},
            {"msglist", json::array({{{"userName", "家长甲"}, {"text", "见 http://a.cn/comment"}, {"time", "05-10"}}})}});
    auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 1; }));
    auto row = std::dynamic_pointer_cast<ClassSpaceTableViewCell>(
        list->cellForRow(*list->tableView(), ui::IndexPath{0, 0}));
    ASSERT_TRUE(row);
    const auto rowLink = discussLinkPoint(*row->m_content());
    ASSERT_TRUE(rowLink);
    touchDiscussText(*row->m_content(), *rowLink);
    EXPECT_EQ(os::URLOpener::shared().openedURLs(), (std::vector<std::string>{"http://a.cn/row"}));
    EXPECT_EQ(navigation->topViewController(), list) << "the address alone answers its touch";

    // Same line as the link but at the left edge, on the word before the address, so only the
    // horizontal position decides between opening the link and opening the discussion.
    touchDiscussText(*row->m_content(), {1, rowLink->y});
    runPending();
    auto detail = std::dynamic_pointer_cast<ClassSpaceDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail) << "a touch on the text elsewhere opens the discussion";
    const auto headerLink = discussLinkPoint(*detail->m_content());
    ASSERT_TRUE(headerLink);
    touchDiscussText(*detail->m_content(), *headerLink);
    // The header shows the same message as the row, so this second entry is the row's address
    // again.
    EXPECT_EQ(os::URLOpener::shared().openedURLs().size(), 2u);

    ASSERT_TRUE(waitUntil([&] { return detail->data().size() == 1; }));
    auto comment = std::dynamic_pointer_cast<ClassSpaceCommentListCell>(
        detail->cellForRow(*detail->m_tableList(), ui::IndexPath{0, 0}));
    ASSERT_TRUE(comment);
    const auto commentLink = discussLinkPoint(*comment->m_text());
    ASSERT_TRUE(commentLink);
    touchDiscussText(*comment->m_text(), *commentLink);
    // All three addresses in the order they were touched, which also shows that each touch opened
    // its link once.
    EXPECT_EQ(os::URLOpener::shared().openedURLs(),
              (std::vector<std::string>{"http://a.cn/row", "http://a.cn/row", "http://a.cn/comment"}));
    os::URLOpener::shared().reset();
}

TEST_F(DiscussionsTest, ForwardsTakeTheCommentsPlaceInTheDetail) {
    answer("getdiscusscommentlist", {{"result", "1"},
                                     {"msglist", {{{"userName", "家长甲"}, {"text", "好"}, {"time", "05-10"}},
                                                  {{"userName", "家长乙"}, {"text", "好"}, {"time", "05-10"}}}}});
    auto record = std::make_shared<ADTDiscussMsg>(ADTDiscussMsg::initWithDic(discussJson(77)));
    auto detail = ui::make<ClassSpaceDetailViewController>();
    // Opened without stored heights, so the detail has to manage with none given.
    detail->initWithDiscussMsg_withHeight(record, nullptr);
    navigation->pushViewController(detail, false);
    ASSERT_TRUE(waitUntil([&] { return detail->data().size() == 2; }));
    // Hands a forward list in directly, as if the host had answered. The two comments are
    // replaced, not added to, and the table shrinks from two rows to one.
    detail->ParseGetDiscussForwardList(
        {{"result", "1"}, {"msglist", json::array({{{"userName", "家长甲"}, {"text", "转发"}, {"time", "05-10"}}})}});
    ASSERT_EQ(detail->data().size(), 1u);
    EXPECT_EQ(detail->m_tableList()->frame().height(), ClassSpaceCommentListCell::kRowHeight);
    EXPECT_EQ(detail->m_tableList()->numberOfRows(0), 1);
}

TEST_F(DiscussionsTest, CommentsGoOutUnderTheClassNameOrElseTheLoginName) {
    // The record comes from JSON and the class id from the helper; both must turn up in the
    // request, as "id" and "clazz_id".
    auto comments = openComments(77);
    ASSERT_TRUE(waitUntil([&] { return callsOf("getdiscusscommentlist") == 1; }));
    EXPECT_EQ(comments->title(), ClassCommentListViewController::kTitle);

    comments->uploadComment("收到");
    ASSERT_TRUE(waitUntil([&] { return callsOf("adddiscusscomment") == 1; }));
    auto sent = callsNamed("adddiscusscomment")[0];
    EXPECT_EQ(sent.field("clazz_id"), kClassId);
    EXPECT_EQ(sent.field("content"), "收到");
    EXPECT_EQ(sent.field("forwardflag"), "0");
    EXPECT_EQ(sent.field("id"), "77");
    EXPECT_EQ(sent.field("username"), "李老师") << "without an own contact row, the login name";

    // Starts over with a fresh database, so that the contact saved next is the only one the name
    // lookup can find.
    SqliteDataManager::resetSharedInstance();
    sqliteADO::initDatabase();
    // The contact is stored under the class's group id. Its name differs from the login name by
    // the class in brackets, so the next request shows which of the two was used.
    ASSERT_TRUE(sqliteADO::saveContactToDB_withGroupID(json::array({{{"userid", "1001"}, {"name", "李老师(三年二班)"}}}),
                                                       std::string("1034") + kClassId));
    answer("adddiscusscomment", {{"result", "0"}, {"desc", "已关闭"}});
    // The refusal does not matter for the name: the request is recorded either way, and its tip
    // tells when the answer has arrived.
    comments->uploadComment("再说");
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("发送失败:已关闭") != nullptr; }));
    EXPECT_EQ(callsNamed("adddiscusscomment")[1].field("username"), "李老师(三年二班)");
    // Lets go of the shared database, so that later tests do not find this contact and send
    // another name.
    SqliteDataManager::resetSharedInstance();
}

TEST_F(DiscussionsTest, TheCommentBarSendsWhatItShowsWhereverTheCaretStood) {
    // A refusal has no comment to reload for, so the bar and its screen stay put while the shared
    // cases send again and again.
    answer("adddiscusscomment", {{"result", "0"}, {"desc", kRefusal}});
    auto comments = openComments(77);
    // The list's spinner covers the bar while the list loads.
    ASSERT_TRUE(waitUntil([&] {
        const auto spinner = ui::ProgressHUD::forView(comments->view());
        // Both halves are needed: before the request is made there is no spinner either, so its
        // absence alone could end the wait too early.
        return callsOf("getdiscusscommentlist") == 1 && (!spinner || !spinner->isShowing());
    }));
    const auto& bar = *comments->m_input();
    // The bar's own emoji button brings the panel up in place of the keyboard.
    const auto bringUp = [&] { ASSERT_TRUE(driver->tap(bar.m_pic())); };
    test::expectWhatIsSentIsWhatTheBarShows(
        *driver, {bar.m_comment(), [&](int position) { pickEmoji(bar, position, bringUp); },
                  [&] { return sendRefused(bar, "adddiscusscomment"); }});
}

TEST_F(DiscussionsTest, TheComposerSendsWhatItsBarShowsWhereverTheCaretStood) {
    // An accepted discussion would pop the composer after the first case; a refused one leaves it
    // open for the next.
    answer("adddiscuss", {{"result", "0"}, {"desc", kRefusal}});
    auto composer = openComposer();
    const auto& bar = *composer->m_mainView()->m_input();
    // The emoji panel comes up through the more panel's emoji button.
    const auto bringUp = [&] {
        // The button is pressed only while its panel is closed, so that an open panel is not put
        // away before its emoji entry is tapped.
        if (!bar.pictureBtnState()) {
            ASSERT_TRUE(driver->tap(bar.m_pic()));
        }
        ASSERT_TRUE(driver->tapText("表情"));
    };
    test::expectWhatIsSentIsWhatTheBarShows(
        *driver, {bar.m_comment(), [&](int position) { pickEmoji(bar, position, bringUp); },
                  [&] { return sendRefused(bar, "adddiscuss"); }});
}

TEST_F(DiscussionsTest, TheComposerSendsTextWithTheUploadedPictureAndPops) {
    LocalImageHelper::createUploadFileInDocument();
    auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->discussions().size() == 3; }));
    list->AddDiscussBtnClicked();
    runPending();
    auto composer = std::dynamic_pointer_cast<AddDiscussViewController>(navigation->topViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->m_currentMsg()->m_ClassId, kClassId);
    const auto& view = *composer->m_mainView();
    EXPECT_EQ(view.titleLabel()->text(), "发讨论");

    answer("discusspic", {{"result", "1"}, {"picname", "up/discuss/p1.jpg"}});
    composer->uploadPicture(img::Bitmap(8, 8));
    // The label shows only the last part of the returned path, "p1.jpg", while the record keeps
    // "up/discuss/p1.jpg" for the request.
    ASSERT_TRUE(waitUntil([&] { return view.m_FileName()->text() == "上传图片: p1.jpg"; }));
    EXPECT_EQ(callsNamed("discusspic")[0].field("clazz_id"), kClassId);

    // Cleared, then picked again: the text carries the picture in view.
    composer->m_mainView()->DeleteFile();
    EXPECT_EQ(composer->m_currentMsg()->m_ImgUrl, "");
    EXPECT_EQ(view.m_FileName()->text(), "");
    // A second delete with nothing attached must do no harm, and the upload after it has to work
    // as the first did.
    composer->m_mainView()->DeleteFile();
    composer->uploadPicture(img::Bitmap(8, 8));
    ASSERT_TRUE(waitUntil([&] { return !composer->m_currentMsg()->m_ImgUrl.empty(); }));

    // After the refusal the composer stays open and keeps its picture, so the second send carries
    // the same path without another upload.
    answer("adddiscuss", {{"result", "0"}, {"desc", "内容违规"}});
    composer->m_mainView()->uploadComment("周五 春游");
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("发送失败:内容违规") != nullptr; }));
    EXPECT_EQ(navigation->topViewController(), composer);

    answer("adddiscuss", {{"result", "1"}});
    composer->m_mainView()->uploadComment("周五 春游");
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == list; }));
    // The newest call is the accepted one; the refused one stands before it.
    const auto sent = callsNamed("adddiscuss").back();
    EXPECT_EQ(sent.field("clazz_id"), kClassId);
    EXPECT_EQ(sent.field("content"), "周五 春游");
    EXPECT_EQ(sent.field("picpath"), "up/discuss/p1.jpg");
    // Zero says that the discussion quotes no other.
    EXPECT_EQ(sent.field("o_id"), "0");
    EXPECT_EQ(sent.field("username"), "李老师");
    ASSERT_TRUE(waitUntil([&] { return callsOf("getdiscusslist") == 2; })) << "the list reloads as it shows again";
}

TEST_F(DiscussionsTest, APictureTakenWithNoNameIsAFailedUploadAndNothingIsAttached) {
    LocalImageHelper::createUploadFileInDocument();
    auto composer = openComposer();
    const auto& view = *composer->m_mainView();
    // The name is missing, empty or null in turn. In each case the code says success, yet there is
    // no path to send, so it must count as a failure.
    const json replies[] = {
        {{"result", "1"}}, {{"result", "1"}, {"picname", ""}}, {{"result", "1"}, {"picname", nullptr}}};
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.dump());
        answer("discusspic", reply);
        composer->uploadPicture(img::Bitmap(8, 8));
        ASSERT_TRUE(waitUntil([&] { return driver->findByText("上传图片失败") != nullptr; }));
        EXPECT_EQ(composer->m_currentMsg()->m_ImgUrl, "");
        EXPECT_EQ(view.m_FileName()->text(), "");
        // The tip has to be gone before the next reply is tried, or the leftover text would
        // satisfy that round's wait at once.
        for (int step = 0; step < 10 && driver->findByText("上传图片失败"); ++step) {
            advance(0.5);
        }
    }
}

TEST_F(DiscussionsTest, TheComposerSendsARecordingByItsPathAndDropsAShortOne) {
    // The folder for stored files must exist before the notes are written into it below.
    LocalImageHelper::createUploadFileInDocument();
    auto composer = openComposer();
    const auto folder = std::filesystem::path(LocalImageHelper::getStoredFilePath());
    const auto shortNote = folder / "short.spx";
    std::ofstream(shortNote, std::ios::binary) << "short";
    // At 0.8 seconds the note is too short: its file is removed and nothing is sent, while the one
    // of 2.5 seconds goes out. The shortest allowed length lies somewhere between the two.
    composer->sendRecording(shortNote.string(), 0.8);
    EXPECT_FALSE(std::filesystem::exists(shortNote));
    EXPECT_EQ(callsOf("adddiscussfile"), 0u);

    const auto note = folder / "note.spx";
    std::ofstream(note, std::ios::binary) << "voice-bytes";
    composer->sendRecording(note.string(), 2.5);
    // The composer was opened straight from the root screen, so leaving it after the upload shows
    // `home`.
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == home; }));
    const auto sent = callsNamed("adddiscussfile");
    ASSERT_EQ(sent.size(), 1u);
    // The full local path goes out as the file name, not just "note.spx".
    EXPECT_EQ(sent[0].field("filename"), note.string());
    EXPECT_EQ(sent[0].field("o_id"), "0");
    EXPECT_EQ(sent[0].field("clazz_id"), kClassId);
    EXPECT_EQ(sent[0].field("username"), "李老师");
}

TEST_F(DiscussionsTest, TheComposeViewReportsOnlyWhatItsModeOffers) {
    auto message = std::make_shared<ADTDiscussMsg>();
    // What each mode offers: only a comment goes without voice, and only it has "评论" on the send
    // button.
    const struct {
        int mode;
        std::string title;
        std::string sendTitle;
        bool voice;
    } cases[] = {
        {DiscussMainView::kNewDiscussion, "发讨论", "发送", true},
        {DiscussMainView::kComment, "发表评论", "评论", false},
        {DiscussMainView::kForward, "转发讨论", "发送", true},
    };
    for (const auto& c : cases) {
        auto view = DiscussMainView::initWithFrame_withDiscussMsg_withHeight_withType({0, 20, 375, 647}, message,
                                                                                     nullptr, c.mode);
        EXPECT_EQ(view->titleLabel()->text(), c.title);
        EXPECT_EQ(view->m_input()->send_btn()->currentTitle(), c.sendTitle);
        // A voice button that was never made and one that is hidden both count as not offered, so
        // the view may do either.
        EXPECT_EQ(view->m_input()->m_audio() != nullptr && !view->m_input()->m_audio()->isHidden(), c.voice)
            << c.title;
        // The box for the quoted discussion exists in forward mode only, so other code must expect
        // null in the remaining modes.
        EXPECT_EQ(view->m_forward() != nullptr, c.mode == DiscussMainView::kForward) << c.title;
    }
    auto forward = DiscussMainView::initWithFrame_withDiscussMsg_withHeight_withType({0, 20, 375, 647}, message,
                                                                                    nullptr, DiscussMainView::kForward);
    EXPECT_EQ(forward->m_forward()->frame().height(), 0) << "no quoted heights, no box";
    ASSERT_TRUE(forward->m_forward()->backgroundColor());
    EXPECT_EQ(*forward->m_forward()->backgroundColor(), ui::Color::rgb(230, 249, 255)) << "a pale blue box";
}

TEST_F(DiscussionsTest, ACommentOrForwardQuotesTheDiscussionItWasMadeFrom) {
    auto source = ADTDiscussMsg::initWithDic(discussJson(77));
    source.m_ClassId = kClassId;
    // Measured before the composer is made, because the composer takes the height of the quoted
    // part from the source's own total.
    source.m_highInfo = discussRowHeights(source);
    // The two modes name the source under different keys: a comment sends it as "id", a forward as
    // "o_id".
    const struct {
        int mode;
        std::string command;
        std::string idField;
    } cases[] = {{AddDiscussViewController::kComment, "adddiscusscomment", "id"},
                 {AddDiscussViewController::kForward, "adddiscuss", "o_id"}};
    for (const auto& c : cases) {
        auto composer = ui::make<AddDiscussViewController>();
        composer->initWithDiscussMsg_withHeight_withType(source, source.m_highInfo, c.mode);
        navigation->pushViewController(composer, false);
        runPending();
        const auto& quoting = *composer->m_currentMsg();
        // The source's own id and text move to the quoted fields and the own fields start empty,
        // so 77 becomes the quoted id and the new message has id 0. Were the own fields kept, the
        // source's text would pass as the user's.
        EXPECT_EQ(quoting.m_O_MsgId, 77);
        EXPECT_EQ(quoting.m_MsgId, 0);
        EXPECT_EQ(quoting.m_O_Message, source.m_Message);
        EXPECT_EQ(quoting.m_Message, "");
        EXPECT_EQ(quoting.m_highInfo->m_O_GHeight, source.m_highInfo->m_GHeight);
        composer->m_mainView()->uploadComment("转给大家");
        // Success pops the composer in both modes, which also leaves `home` on top for the next
        // round.
        ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == home; })) << c.command;
        const auto sent = callsNamed(c.command).back();
        EXPECT_EQ(sent.field(c.idField), "77");
        EXPECT_EQ(sent.field("content"), "转给大家");
        EXPECT_EQ(sent.field("clazz_id"), kClassId);
    }
}

}  // namespace
}  // namespace lumesca
