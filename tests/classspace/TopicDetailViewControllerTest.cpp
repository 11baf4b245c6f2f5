/*
 * Drives a post's detail page against scripted server replies and checks what is shown, which
 * requests go out and how the post's record changes. Most tests build a record, open the page on
 * it, and then act by taps or by calling the page's own callbacks. The page and the test share one
 * record, so a change made by the page can be read through the test's pointer. A reply must be
 * registered before the step that sends its request, and opening the page can already send one.
 * Requests finish later, so the tests wait on the record, a tip or a call count before checking
 * the rest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClassFeedFixture.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/ClassSpacePostScreenEntry.h"
#include "classspace/CommentTableViewCell.h"
#include "classspace/CommentView.h"
#include "classspace/TopicDetailViewController.h"
#include "foundation/AccountScope.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "media/AudioButton.h"
#include "platform/img/Bitmap.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/RemoteImageView.h"
#include "widgets/TQRichTextEmojiRun.h"
#include "widgets/TQRichTextURLRun.h"
#include "widgets/TQRichTextView.h"

namespace lumesca {
namespace {

using nlohmann::json;

// The id is "c" followed by the number, and the paging handlers below rely on that form when they
// cut off the first letter and read the rest as a number. The default author 2002 is not 1001, the
// id these tests use for the user's own posts and comments.
json commentJson(int number, const std::string& userId = "2002") {
    return {{"c_id", "c" + std::to_string(number)},
            {"user_id", userId},
            {"user_name", "家长" + std::to_string(number)},
            {"content", "评论" + std::to_string(number)}};
}

// Numbers run from `first` for `count` entries, so (5, 6) gives c5 to c10. Starting from
// json::array() keeps a count of zero an empty list; a default json would be null.
json commentsJson(int first, int count) {
    json list = json::array();
    for (int number = first; number < first + count; ++number) {
        list.push_back(commentJson(number));
    }
    return list;
}

class TopicDetailViewControllerTest : public test::ClassFeedFixture {
  protected:
    void SetUp() override {
        ClassFeedFixture::SetUp();
        // Plain successes, so that a test which does not care about these commands still gets an
        // answer. A test that needs another reply registers its own afterwards, and that one takes
        // over.
        for (const char* command : {"addHxxRecord", "delDynamics", "getCommentList"}) {
            answer(command, {{"ret", "0"}});
        }
        // The opener is shared by the whole process and remembers what it opened. Clearing it
        // before and after a test keeps one test's addresses out of another's checks.
        os::URLOpener::shared().reset();
    }
    void TearDown() override {
        os::URLOpener::shared().reset();
        ClassFeedFixture::TearDown();
    }

    static std::shared_ptr<CSDynamicItem> post(json fields) {
        json served = {{"dynamic_id", "77"},   {"name", "王老师"}, {"userid", "3003"},
                       {"time", "2026-05-10 08:00:00"}, {"content", "今天 班会"}, {"content_type", 1},
                       {"type", 0},        {"role", 1},       {"ispriased", -1}};
        // post({}) arrives here as a null json, and update() throws when given null, so the
        // defaults are then used as they stand. An object is merged by its top-level keys:
        // {"role", 3} replaces the default role 1, while a given list replaces a whole list and is
        // not joined to it.
        if (fields.is_object()) {
            served.update(fields);
        }
        return std::make_shared<CSDynamicItem>(CSDynamicItem::initWithDic(served));
    }

    // The page made by its class name, as the feed makes it, and pushed.
    // `record` (five of its 30 comments loaded) opened; the page after them (c5 and c6) is asked at once and
    // its answer held by `gate`.
    std::shared_ptr<TopicDetailViewController> openAskingForMoreComments(
        const std::shared_ptr<CSDynamicItem>& record, const std::shared_ptr<test::ReplyGate>& gate) {
        // Registered before the page is opened, because opening it sends the request. The handler
        // ignores the id it is asked to continue after and hands out c5 to c10 each time, so c5
        // repeats a comment the record already has.
        servers.gateway.onCommand("getCommentList", [gate](const test::ServerCall&) {
            auto reply = test::ServerReply::encrypted({{"ret", "0"}, {"commentlist", commentsJson(5, 6)}});
            reply.gate = gate;
            return reply;
        });
        auto page = openDetail(record);
        // The request has reached the server here but its reply is still behind the gate, so the
        // caller gets a page in the middle of a fetch.
        EXPECT_TRUE(waitUntil([&] { return callsOf("getCommentList") == 1; }));
        return page;
    }
    // The record and class id are handed over before the push, so they are in place when the page
    // comes on screen. EXPECT with an explicit return is used because gtest's ASSERT macros need a
    // function returning void; callers can therefore get null.
    std::shared_ptr<TopicDetailViewController> openDetail(const std::shared_ptr<CSDynamicItem>& record) {
        auto screen = ui::ClassRegistry::shared().createController("TopicDetailViewController");
        auto entry = std::dynamic_pointer_cast<ClassSpacePostScreenEntry>(screen);
        EXPECT_TRUE(entry);
        if (!entry) {
            return nullptr;
        }
        entry->initWithDynamic_withClassId(record, kClassId);
        navigation->pushViewController(screen, false);
        driver->runPending();
        return std::dynamic_pointer_cast<TopicDetailViewController>(screen);
    }

    // The page scrolled to its bottom.
    static void reachBottom(TopicDetailViewController& page) {
        auto& scroll = *page.bgScrollView();
        scroll.setContentOffset({0, std::max(0.0, scroll.contentSize().height - scroll.frame().height())});
        page.scrollViewDidScroll(scroll);
    }

    bool tipShown(const std::string& text) const { return driver->findByText(text) != nullptr; }
};

TEST_F(TopicDetailViewControllerTest, TheHeaderMarksTheAuthorAndOffersDeleteOnlyOnOwnPosts) {
    // Author 1001 is the user, so the first case offers delete. Role 3 and type 4 each hide the
    // role marks, and type 4 is also the one case that sends a record to the server.
    const struct {
        json fields;
        bool deletable;
        bool roleMarks;
        bool sendsRecord;
    } cases[] = {
        {{{"userid", "1001"}}, true, true, false},
        {{{"userid", "3003"}}, false, true, false},
        {{{"userid", "3003"}, {"role", 3}}, false, false, false},
        {{{"userid", "3003"}, {"type", 4}}, false, false, true},
    };
    for (const auto& c : cases) {
        // Calls add up over the loop, so the case compares with the count it started from.
        const auto before = callsOf("addHxxRecord");
        auto page = openDetail(post(c.fields));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), "详情");
        EXPECT_EQ(page->deleteButton()->isHidden(), !c.deletable) << c.fields.dump();
        EXPECT_EQ(page->userIcon()->isHidden(), !c.roleMarks) << c.fields.dump();
        EXPECT_EQ(page->userIconName()->isHidden(), !c.roleMarks) << c.fields.dump();
        if (c.sendsRecord) {
            ASSERT_TRUE(waitUntil([&] { return callsOf("addHxxRecord") == before + 1; }));
            EXPECT_EQ(callsNamed("addHxxRecord").back().field("id"), "77");
        }
        navigation->popViewController(false);
    }
    // The loop waits for a call just where one is expected; this total shows that the other three
    // cases sent none.
    EXPECT_EQ(callsOf("addHxxRecord"), 1u);
}

// In the grid, a whole address has its "small" folder turned into "big", while a relative one is
// completed with the share path and stays small. Magnifying uses the big folder for the relative
// one too, so the two lists differ for the second photo.
TEST_F(TopicDetailViewControllerTest, PhotosUseTheLargerPictureOfWholeAddressesAndVoiceHasNoBody) {
    auto photos = openDetail(post({{"content_type", 2},
                                   {"imagelist",
                                    {{{"i_image", "http://img.cn/small/a.jpg"}}, {{"i_image", "up/small/b.jpg"}}}}}));
    ASSERT_EQ(photos->photoViews().size(), 2u);
    EXPECT_EQ(photos->photoViews()[0]->imageURL()->absoluteString(), "http://img.cn/big/a.jpg");
    EXPECT_NE(photos->photoViews()[1]->imageURL()->absoluteString().find("/Tarnwell_share/up/small/b.jpg"), std::string::npos);
    photos->magnifyImage(1);
    ASSERT_EQ(photos->arrBigImage().size(), 2u);
    EXPECT_NE(photos->arrBigImage()[1].find("up/big/b.jpg"), std::string::npos);

    auto voice = openDetail(post({{"content_type", 3}, {"content", "voice/a.spx"}}));
    EXPECT_FALSE(voice->content()) << "a voice post's content is its file, not a body";
    ASSERT_TRUE(voice->audioBtn());
    EXPECT_NE(voice->audioBtn()->path().find("/Tarnwell_share/voice/a.spx"), std::string::npos);
}

TEST_F(TopicDetailViewControllerTest, ThePraiseLineNamesAtMostFiftyPraisers) {
    // With no praisers the line is a bare count, with 50 it is the names without a count, and with
    // 51 it is fifty names followed by the total.
    const struct {
        int praisers;
        std::string ending;
    } cases[] = {{0, "0人觉得赞"}, {50, "觉得赞"}, {51, "等51人觉得赞"}};
    for (const auto& c : cases) {
        json list = json::array();
        for (int i = 0; i < c.praisers; ++i) {
            list.push_back({{"user_id", std::to_string(5000 + i)}, {"user_name", "p" + std::to_string(i)}});
        }
        auto page = openDetail(post({{"praisedlist", list}, {"praisednum", c.praisers}}));
        const std::string text = page->praiseList()->attributedText()->string();
        EXPECT_TRUE(text.ends_with(c.ending)) << text;
        // Names count from p0, so p49 is the fiftieth and p50 the first one left out. The comma on
        // either side is how p50 would show up as an entry in the list.
        EXPECT_EQ(text.find("p50,") == std::string::npos && text.find(",p50") == std::string::npos, true);
        EXPECT_EQ(text.find("p49") != std::string::npos, c.praisers >= 50);
        EXPECT_EQ(page->praisedIcon()->image()->name(), "praise_normal");
    }
}

TEST_F(TopicDetailViewControllerTest, PraiseChangesTheRecordOnlyWhenTheServerTookIt) {
    auto record = post({{"praisednum", 2},
                        {"praisedlist", {{{"user_id", "9"}, {"user_name", "甲"}}, {{"user_id", "8"}, {"user_name", "乙"}}}}});
    auto page = openDetail(record);
    answer("praisedynamicnew", {{"ret", "-1"}, {"desc", "不能点赞"}});
    ASSERT_TRUE(driver->tap(page->loveButton()));
    ASSERT_TRUE(waitUntil([&] { return tipShown("不能点赞"); }));
    // The refusal leaves both the count and the button as they were, so nothing has to be rolled
    // back.
    EXPECT_EQ(record->iPraisedNum, 2);
    EXPECT_FALSE(page->loveButton()->isSelected());
    advance(2.0);

    // The server answers a praise it took without a code.
    answer("praisedynamicnew", {{"username", "王老师"}});
    ASSERT_TRUE(driver->tap(page->loveButton()));
    ASSERT_TRUE(waitUntil([&] { return record->iPraisedNum == 3; }));
    // A praise is sent as type 0 and its withdrawal as -1. The record uses the same values: the
    // post starts with -1, not praised, and holds 0 once praised.
    EXPECT_EQ(callsNamed("praisedynamicnew").back().field("type"), "0");
    EXPECT_EQ(record->iIsPraised, 0);
    EXPECT_TRUE(page->loveButton()->isSelected());
    EXPECT_EQ(page->loveButton()->currentTitle(), "3");
    EXPECT_EQ(page->praiseList()->attributedText()->string(), "甲,乙,王老师觉得赞");
    EXPECT_EQ(page->praisedIcon()->image()->name(), "praise_press");

    // The same button now withdraws the praise, because the record says it is given. The scripted
    // answer is unchanged, so the direction comes from the page and not from the reply.
    ASSERT_TRUE(driver->tap(page->loveButton()));
    ASSERT_TRUE(waitUntil([&] { return record->iPraisedNum == 2; }));
    EXPECT_EQ(callsNamed("praisedynamicnew").back().field("type"), "-1");
    EXPECT_EQ(page->praiseList()->attributedText()->string(), "甲,乙觉得赞");
}

TEST_F(TopicDetailViewControllerTest, CommentsArePagedAfterTheLastLoadedOneAsThePageReachesItsBottom) {
    servers.gateway.onCommand("getCommentList", [](const test::ServerCall& call) {
        // Asked to continue after c5, the handler returns c6 to c15. A request without an id
        // counts as c0 and would start from c1.
        const int after = std::stoi(call.field("c_id").value_or("c0").substr(1));
        // A page comes without a code.
        return test::ServerReply::encrypted({{"commentlist", commentsJson(after + 1, 10)}});
    });
    auto record = post({{"commentnum", 25}, {"commentlist", commentsJson(1, 5)}});
    auto page = openDetail(record);
    // This is how many comments the page wants to show, not how many it has. It starts at 20 with
    // five loaded, and the request for the missing ones goes out on opening.
    EXPECT_EQ(page->iShowComments(), 20);
    // Five loaded plus a page of ten make 15. That is still below the 20 wanted, yet the next
    // request waits for the bottom to be reached, as the single call below shows.
    ASSERT_TRUE(waitUntil([&] { return record->arrCommentList.size() == 15; }));
    auto asked = callsNamed("getCommentList");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].field("id"), "77");
    EXPECT_EQ(asked[0].field("clazzid"), kClassId);
    EXPECT_EQ(asked[0].field("c_id"), "c5");
    EXPECT_EQ(asked[0].field("page_size"), "10");
    EXPECT_EQ(page->tableCommentList()->numberOfRows(0), 15);

    reachBottom(*page);
    // The target grows from 20 to 25, the post's total, and does not go past it. The request
    // continues after c15, the last one loaded, and brings c16 to c25.
    EXPECT_EQ(page->iShowComments(), 25);
    ASSERT_TRUE(waitUntil([&] { return record->arrCommentList.size() == 25; }));
    EXPECT_EQ(callsNamed("getCommentList").back().field("c_id"), "c15");
    EXPECT_EQ(record->arrCommentList.back().strCommentId, "c25");

    // With all 25 loaded, further reaches have nothing to ask for. The pending work is run before
    // counting, so a request that was merely queued would still be seen.
    reachBottom(*page);
    reachBottom(*page);
    runPending();
    EXPECT_EQ(callsOf("getCommentList"), 2u) << "every comment is loaded";

    page->HideMoreComment();
    EXPECT_EQ(page->iShowComments(), 20);
    EXPECT_EQ(record->arrCommentList.size(), 25u) << "collapsing keeps what was loaded";
}

TEST_F(TopicDetailViewControllerTest, WritingACommentLeavesTheOlderCommentsToLoad) {
    // The server pages its 25 comments by their numbers; the id of a comment written here is none of them.
    servers.gateway.onCommand("getCommentList", [](const test::ServerCall& call) {
        const std::string after = call.field("c_id").value_or("");
        // After c15 this gives 16 and a page of min(10, 26 - 16) = 10 comments. An id without the
        // "c", such as 901, gives 26 and an empty page, so continuing after the comment written
        // here would never bring c16 to c25.
        const int from = after.starts_with("c") ? std::stoi(after.substr(1)) + 1 : 26;
        return test::ServerReply::encrypted(
            {{"ret", "0"}, {"commentlist", commentsJson(from, std::max(0, std::min(10, 26 - from)))}});
    });
    answer("senddynamicmsg", {{"ret", "0"}, {"comment_id", "901"}});
    auto record = post({{"commentnum", 25}, {"commentlist", commentsJson(1, 5)}});
    auto page = openDetail(record);
    ASSERT_TRUE(waitUntil([&] { return record->arrCommentList.size() == 15; }));

    ASSERT_TRUE(driver->tap(page->commentButton()));
    driver->advance(0.5);
    const auto& bar = page->commentV();
    ASSERT_TRUE(driver->type(bar->comment(), "我也来说"));
    ASSERT_TRUE(driver->tap(bar->btnSend()));
    ASSERT_TRUE(waitUntil([&] { return record->arrCommentList.size() == 16; }));
    driver->advance(1);
    ASSERT_TRUE(bar->isHidden());

    reachBottom(*page);
    // The call count rises before the reply has been applied, so the wait also needs the fetch to
    // be over; otherwise the sizes below could be read too early.
    ASSERT_TRUE(waitUntil([&] { return callsOf("getCommentList") == 2 && !page->isFetchingComments(); }));
    EXPECT_EQ(callsNamed("getCommentList").back().field("c_id"), "c15")
        << "after the last comment the server sent, not after the one written here";
    // 15 from the server, one written here and a further page of ten make 26. The new comment
    // keeps its place at index 15, and the older ones are appended behind it.
    ASSERT_EQ(record->arrCommentList.size(), 26u);
    EXPECT_EQ(record->arrCommentList[15].strCommentId, "901");
    EXPECT_EQ(record->arrCommentList.back().strCommentId, "c25");
    EXPECT_EQ(page->tableCommentList()->numberOfRows(0), 26);
    reachBottom(*page);
    runPending();
    EXPECT_EQ(callsOf("getCommentList"), 2u) << "every comment is loaded";
}

TEST_F(TopicDetailViewControllerTest, TheTableMakesRoomBelowItsRowsWhileThePageWantsFewerThanItLoaded) {
    // The feed's record carries every comment already, as after an earlier visit of the page.
    auto record = post({{"commentnum", 25}, {"commentlist", commentsJson(1, 25)}});
    // The record keeps its own count of what the feed shows, five here although 25 are loaded. It
    // is separate from the page's target of 20, and the table's height is checked against both.
    ASSERT_EQ(record->iShowCommentNum, 5);
    auto page = openDetail(record);
    ASSERT_TRUE(page->tableCommentList());
    auto& table = *page->tableCommentList();
    // The heights of all 25 rows are summed, not of the 20 wanted: the table lists whatever is
    // loaded, and the target affects the room below the rows.
    double rows = 0;
    for (std::size_t row = 0; row < 25; ++row) {
        rows += page->heightForRow(row);
    }
    EXPECT_EQ(page->iShowComments(), 20);
    EXPECT_FALSE(page->isFetchingComments()) << "more are loaded than wanted";
    // On opening, the frame is 40 higher than its rows, and the footer takes 20 while the target
    // of 20 is below the 25 loaded. The page's scroll height ends 34 below the table, so it has to
    // follow each change of the table's height.
    EXPECT_NEAR(table.frame().height(), rows + 40, 1e-9);
    EXPECT_EQ(page->heightForFooter(table, 0), 20);
    EXPECT_NEAR(page->scrollViewHeight(), table.frame().maxY() + 34, 1e-9);

    reachBottom(*page);
    EXPECT_EQ(page->iShowComments(), 25);
    EXPECT_FALSE(page->isFetchingComments());
    // Once the target has reached the 25 loaded, the footer shrinks to nearly nothing.
    EXPECT_EQ(page->heightForFooter(table, 0), 0.01);

    // Re-sized, the room follows what the feed shows of the post: five of the 25.
    page->HideMoreComment();
    EXPECT_NEAR(table.frame().height(), rows + 20, 1e-9);
    EXPECT_EQ(page->heightForFooter(table, 0), 20);
    EXPECT_NEAR(page->scrollViewHeight(), table.frame().maxY() + 34, 1e-9);
    record->iShowCommentNum = 25;
    // Called directly because changing the record alone does not re-size the table. The height
    // stays at rows + 20, the same as with five shown.
    page->refreshCommentList();
    EXPECT_NEAR(table.frame().height(), rows + 20, 1e-9) << "six or more shown in the feed";
}

TEST_F(TopicDetailViewControllerTest, ABottomReachWhileAPageIsOutAsksNothingAndARepeatedCommentIsListedOnce) {
    auto gate = std::make_shared<test::ReplyGate>();
    auto record = post({{"commentnum", 30}, {"commentlist", commentsJson(1, 5)}});
    auto page = openAskingForMoreComments(record, gate);
    ASSERT_TRUE(page->isFetchingComments());
    // Both reaches fall while the gate is closed, so the fetch is still out. The count of one,
    // checked after the reply has landed, shows that they were neither sent nor saved up for
    // later.
    reachBottom(*page);
    reachBottom(*page);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return !page->isFetchingComments(); }));
    EXPECT_EQ(callsOf("getCommentList"), 1u);
    // Five loaded and six received make 11, less the repeated c5. The kept entry stays at index 4
    // and c6 follows it directly.
    ASSERT_EQ(record->arrCommentList.size(), 10u) << "c5 came again and is listed once";
    EXPECT_EQ(record->arrCommentList[4].strCommentId, "c5");
    EXPECT_EQ(record->arrCommentList[5].strCommentId, "c6");
}

// The account leaves while a page of comments is out: its reply is dropped, and the next bottom-reach asks
// again instead of waiting for an answer that never comes.
TEST_F(TopicDetailViewControllerTest, ACommentPageWhoseReplyIsDroppedDoesNotStopTheNext) {
    auto gate = std::make_shared<test::ReplyGate>();
    auto page =
        openAskingForMoreComments(post({{"commentnum", 30}, {"commentlist", commentsJson(1, 5)}}), gate);
    // The order matters: the account ends and another logs in while the reply is held, and the
    // gate opens afterwards. The reply thus arrives for an account that has gone, which is the
    // case to be dropped.
    AccountScope::end();
    logInAs("1");
    gate->open();
    ASSERT_TRUE(waitForEveryReply());
    // The fetching flag has to fall even though the reply was not used; if it stayed up, the
    // bottom-reach below would be ignored as one made during a fetch.
    ASSERT_TRUE(waitUntil([&] { return !page->isFetchingComments(); })) << "the dropped page freed the next";
    reachBottom(*page);
    ASSERT_TRUE(waitUntil([&] { return callsOf("getCommentList") == 2; }));
}

// The post counts 12 comments but carries none, so there is no last id to continue after. No
// request is made and no table is built, whatever the count says.
TEST_F(TopicDetailViewControllerTest, APostWithoutLoadedCommentsAsksForNoPage) {
    auto page = openDetail(post({{"commentnum", 12}}));
    reachBottom(*page);
    runPending();
    EXPECT_EQ(callsOf("getCommentList"), 0u);
    EXPECT_FALSE(page->tableCommentList());
}

TEST_F(TopicDetailViewControllerTest, ANewCommentIsAddedOnlyWhenTheServerTookIt) {
    // The login's userName is what a new comment is signed with when the class has no contact row
    // for the user, so it is set to a name the checks can recognise.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", "1001"}, {"token", "token-1001"}, {"userType", "1"}, {"userName", "李老师"}}));
    auto record = post({});
    auto page = openDetail(record);
    page->clickComment();
    EXPECT_FALSE(page->commentV()->isHidden());

    answer("senddynamicmsg", {{"ret", "-1"}, {"desc", "评论太快"}});
    // Stands in for the comment bar handing over its finished text. The wait is for the tip, since
    // a refusal changes nothing in the record that could be waited for.
    page->EndComment_withText(*page->commentV(), "好的");
    ASSERT_TRUE(waitUntil([&] { return tipShown("评论太快"); }));
    EXPECT_TRUE(record->arrCommentList.empty());
    EXPECT_EQ(record->iCommentNum, 0);

    // No own contact row, and no id in the reply, which comes without a code as the page's server answers.
    answer("senddynamicmsg", {{"msg", "评论成功"}});
    page->EndComment_withText(*page->commentV(), "好的");
    ASSERT_TRUE(waitUntil([&] { return record->arrCommentList.size() == 1; }));
    const auto sent = callsNamed("senddynamicmsg").back();
    EXPECT_EQ(sent.field("id"), "77");
    EXPECT_EQ(sent.field("clazz_id"), kClassId);
    // Type 4 marks a comment on the post and goes with the post's id. A reply to a comment uses
    // type 5 and that comment's id, as the reply test further down checks.
    EXPECT_EQ(sent.field("type"), "4");
    EXPECT_EQ(sent.field("role"), "1");
    EXPECT_EQ(sent.field("content"), "好的");
    EXPECT_EQ(sent.field("photo_sync"), "-1");
    EXPECT_EQ(sent.field("notice_sync"), "-1");
    EXPECT_EQ(record->arrCommentList[0].strUserName, "李老师");
    EXPECT_EQ(record->iCommentNum, 1);
    EXPECT_EQ(record->iShowCommentNum, 1);
    EXPECT_EQ(page->commentButton()->currentTitle(), "1");
    // The post opened without comments and so without a table; the first accepted comment has to
    // build it.
    ASSERT_TRUE(page->tableCommentList());
    EXPECT_EQ(page->tableCommentList()->numberOfRows(0), 1);
    // Row 0 is the user's own comment, which would normally bring up the delete question. The
    // reply gave it no id, so there is nothing to name in a delete request and the tap is ignored.
    page->TapGesture(0);
    runPending();
    EXPECT_FALSE(driver->find<CommonAlertView>()) << "a comment without an id cannot be deleted";

    // With the user's own contact row, the class's name for them.
    SqliteDataManager::resetSharedInstance();
    sqliteADO::initDatabase();
    // The contact is stored under the group "1034" followed by the class id. The page has to look
    // under the same key to find the class's name for the user, here with the class in brackets.
    ASSERT_TRUE(sqliteADO::saveContactToDB_withGroupID(
        json::array({{{"userid", "1001"}, {"name", "李老师(三年二班)"}}}), std::string("1034") + kClassId));
    // The id comes as a number here and as a string in the test above; both end up as the string
    // "901" in the record.
    answer("senddynamicmsg", {{"comment_id", 901}});
    page->EndComment_withText(*page->commentV(), "再说一句");
    ASSERT_TRUE(waitUntil([&] { return record->arrCommentList.size() == 2; }));
    EXPECT_EQ(record->arrCommentList[1].strUserName, "李老师(三年二班)");
    EXPECT_EQ(record->arrCommentList[1].strCommentId, "901");
    // Lets go of the shared database instance that now holds the contact row, so that it is not
    // carried into the next test.
    SqliteDataManager::resetSharedInstance();
}

TEST_F(TopicDetailViewControllerTest, OwnCommentsAreDeletedAfterConfirmationAndARefusalKeepsThem) {
    auto record = post({{"commentnum", 3},
                        {"commentlist", {commentJson(1), commentJson(2, "1001"), commentJson(3)}}});
    auto page = openDetail(record);
    const auto& table = page->tableCommentList();
    ASSERT_TRUE(table);
    // Lays the rows out first, so that there are cells to fetch and tap.
    table->layoutIfNeeded();

    // Someone else's comment does not react.
    auto others = table->cellForRow({0, 0});
    ASSERT_TRUE(others);
    ASSERT_TRUE(driver->tap(others));
    EXPECT_FALSE(driver->find<CommonAlertView>());

    // Row 1 is c2, the one comment written by 1001. Rows 0 and 2 have the default author.
    auto mine = table->cellForRow({0, 1});
    ASSERT_TRUE(mine);
    answer("delDynamics", {{"ret", "-1"}, {"desc", "删除失败"}});
    ASSERT_TRUE(driver->tap(mine));
    ASSERT_TRUE(driver->findByText("你确定删除该评论吗？"));
    ASSERT_TRUE(driver->tapText("确认"));
    ASSERT_TRUE(waitUntil([&] { return tipShown("删除失败"); }));
    EXPECT_EQ(record->arrCommentList.size(), 3u);
    advance(2.0);

    answer("delDynamics", {{"msg", "删除成功"}});  // taken, without a code
    // The cell is fetched again instead of reusing `mine`, as the table may have made new cells
    // since the refusal.
    ASSERT_TRUE(driver->tap(table->cellForRow({0, 1})));
    ASSERT_TRUE(driver->tapText("确认"));
    ASSERT_TRUE(waitUntil([&] { return record->arrCommentList.size() == 2; }));
    const auto asked = callsNamed("delDynamics").back();
    EXPECT_EQ(asked.field("id"), "c2");
    // The delete command serves both uses: type 2 with a comment's id here, type 1 with the post's
    // id when the whole post is deleted.
    EXPECT_EQ(asked.field("type"), "2");
    // Three comments less one. The total, the number shown in the feed and the button's title all
    // have to follow the list.
    EXPECT_EQ(record->iCommentNum, 2);
    EXPECT_EQ(record->iShowCommentNum, 2);
    EXPECT_EQ(page->commentButton()->currentTitle(), "2");
}

TEST_F(TopicDetailViewControllerTest, DeletingOwnPostPopsThePageOnlyWhenTheServerTookIt) {
    auto page = openDetail(post({{"userid", "1001"}}));
    answer("delDynamics", {{"ret", "-1"}, {"desc", "不能删除"}});
    ASSERT_TRUE(driver->tap(page->deleteButton()));
    ASSERT_TRUE(driver->findByText("你确定删除吗？"));
    // Backing out of the question must send nothing. The advance gives a wrongly sent request time
    // to show before the calls are counted.
    ASSERT_TRUE(driver->tapText("返回"));
    advance(1.0);
    EXPECT_EQ(callsOf("delDynamics"), 0u);

    ASSERT_TRUE(driver->tap(page->deleteButton()));
    ASSERT_TRUE(driver->tapText("确认"));
    ASSERT_TRUE(waitUntil([&] { return tipShown("不能删除"); }));
    EXPECT_EQ(navigation->topViewController(), page);
    advance(2.0);

    answer("delDynamics", {{"msg", "删除成功"}});  // taken, without a code
    ASSERT_TRUE(driver->tap(page->deleteButton()));
    ASSERT_TRUE(driver->tapText("确认"));
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != page; }));
    EXPECT_EQ(callsNamed("delDynamics").back().field("id"), "77");
    EXPECT_EQ(callsNamed("delDynamics").back().field("type"), "1");
}

TEST_F(TopicDetailViewControllerTest, TheBodyGrowsWithItsPageAndNeverShrinks) {
    auto page = openDetail(post({{"content", "第一行\n第二行 http://a.cn/x"}}));
    const auto& web = page->content();
    ASSERT_TRUE(web);
    ASSERT_FALSE(web->loads().empty());
    EXPECT_EQ(web->loads().back().request.url, TopicDetailViewController::bodyBaseURL());
    EXPECT_NE(web->loads().back().html->find("<br>"), std::string::npos);

    // Taken before the load finishes, these are the page's first guess at the layout. The later
    // checks measure growth against them.
    const double estimate = web->frame().height();
    const double buttonsTop = page->loveButton()->frame().y();
    const double contentHeight = page->scrollViewHeight();
    std::string answerHeight = "5";
    // The responder holds answerHeight by reference, so assigning a new value below changes the
    // answer without installing it again. Scripts other than the height query get no answer.
    web->setScriptResponder([&](const std::string& script) -> std::optional<std::string> {
        return script == "document.body.offsetHeight" ? std::optional(answerHeight) : std::nullopt;
    });
    web->finishLoad();
    // The reported height of 5 is far below the estimate, so the body stays as it is instead of
    // shrinking and pulling the buttons up.
    EXPECT_EQ(web->frame().height(), estimate) << "a shorter page keeps the estimate";

    answerHeight = std::to_string(static_cast<int>(estimate) + 100);
    // The height is asked for when a load finishes, so a second load is needed before the new
    // answer takes effect.
    web->reload();
    web->finishLoad();
    // The body is given the reported height plus 20. With an estimate of 40.5 the script answers
    // 140, the body becomes 160 and has grown by 119.5. The buttons, the scroll height and the
    // content size must all move by that same amount, or the parts below would overlap the body.
    const double grown = static_cast<int>(estimate) + 120 - estimate;
    EXPECT_DOUBLE_EQ(web->frame().height(), estimate + grown);
    EXPECT_DOUBLE_EQ(page->loveButton()->frame().y(), buttonsTop + grown);
    EXPECT_DOUBLE_EQ(page->scrollViewHeight(), contentHeight + grown);
    EXPECT_DOUBLE_EQ(page->bgScrollView()->contentSize().height, contentHeight + grown);
}

TEST_F(TopicDetailViewControllerTest, TheBodyShowsItsTextAndEmojiAndTakesTheHeightItsPageNeeds) {
    // One solid colour lets the drawn emoji be found again by an exact pixel match.
    auto smile = std::make_shared<img::Bitmap>(6, 6);
    smile->fill({40, 170, 90, 255});
    ui::ImageCatalog::shared().add("emoji_1", smile);
    // The emoji table is shared, so it is set for this scope and cleared by the destructor. That
    // also covers a failing ASSERT, which returns from the middle of the test.
    struct TopicEmoji {
        TopicEmoji() {
            InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(
                nlohmann::ordered_json{{"(#微笑)", "emoji_1"}});
        }
        ~TopicEmoji() { InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(std::nullopt); }
    } const topicEmoji;
    // Draws the view and returns the lowest row holding a matching pixel, or -1 if there is none.
    // Rows are scanned from the top, so the last match found is the lowest.
    const auto inkOf = [](ui::WebView& web, auto matches) {
        const auto drawn = ui::render(web, 1.0);
        int lowest = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (matches(drawn.at(x, y))) {
                    lowest = y;
                }
            }
        }
        return lowest;
    };
    // Opaque pixels low in red and green count as text. The emoji's green of 170 is over the limit
    // of 100, so the picture cannot be taken for text.
    const auto text = [](const img::Pixel& pixel) { return pixel.a > 128 && pixel.r < 100 && pixel.g < 100; };
    const auto green = [](const img::Pixel& pixel) { return pixel == img::Pixel{40, 170, 90, 255}; };

    auto page = openDetail(post({{"content", "班会(#微笑)"}}));
    ASSERT_TRUE(page && page->content());
    EXPECT_GE(inkOf(*page->content(), text), 0) << "the body's text is drawn";
    EXPECT_GE(inkOf(*page->content(), green), 0) << "the emoji's picture is drawn";

    // 22 characters fill one line of the estimate, but two of the page, whose body has margins of its own:
    // once the page has loaded, the body takes the page's height and shows its second line.
    page = openDetail(post({{"content", "今天下午三点在学校礼堂召开家长会请准时参加谢"}}));
    ASSERT_TRUE(page && page->content());
    const auto& web = page->content();
    const double estimate = web->frame().height();
    web->finishLoad();
    // Two lines of 19 plus the 20 added to the reported height make 58.
    EXPECT_EQ(web->frame().height(), 2 * 19 + 20);
    EXPECT_GT(web->frame().height(), estimate);
    // The first line ends at 8 + 19 = 27 from the top, so ink below row 27 belongs to the second
    // line.
    EXPECT_GT(inkOf(*web, text), 8 + 19) << "the second line is drawn";
}

TEST_F(TopicDetailViewControllerTest, ATappedLinkOpensOnlyWebAddressesOutsideAndThePageLoadsNothingElse) {
    auto page = openDetail(post({{"content", "看 http://a.cn/x"}}));
    const auto& web = page->content();
    ASSERT_TRUE(web);
    // A body link carries its address behind a playvideo prefix, where %5E is an encoded "^". The
    // http address is handed to the opener, while file and javascript ones go nowhere. The page
    // itself may load what lies under its base address, but not a path that climbs out with "..",
    // written plainly or as %2E%2E.
    const struct {
        std::string url;
        bool proceeds;
        std::vector<std::string> opened;
    } cases[] = {
        {"playvideo:*&%5Ehttp://a.cn/x", false, {"http://a.cn/x"}},
        {"playvideo:*&%5Efile:///etc/passwd", false, {}},
        {"playvideo:*&%5Ejavascript:alert(1)", false, {}},
        {"http://elsewhere.cn/", false, {}},
        {TopicDetailViewController::bodyBaseURL() + "emoji_1.png", true, {}},
        {TopicDetailViewController::bodyBaseURL() + "../../etc/passwd", false, {}},
        {TopicDetailViewController::bodyBaseURL() + "%2E%2E/secret", false, {}},
    };
    for (const auto& c : cases) {
        // Clears the list so that it holds what this one click opened.
        os::URLOpener::shared().reset();
        // The returned flag says whether the web view may follow the link itself. An address
        // opened outside still returns false, since the body must not navigate away.
        EXPECT_EQ(web->clickLink({.url = c.url}), c.proceeds) << c.url;
        EXPECT_EQ(os::URLOpener::shared().openedURLs(), c.opened) << c.url;
    }
}

}  // namespace
}  // namespace lumesca

namespace lumesca {
namespace {

// What nothing on the page switches on yet still works when asked: reply mode and expanding.
TEST_F(TopicDetailViewControllerTest, ReplyModeAndExpandingWorkWhenAsked) {
    auto record = post({{"commentnum", 45}, {"commentlist", commentsJson(1, 2)}});
    // Opening the page asks for more comments, as two of 45 are loaded. Empty pages keep the list
    // at two, so the size check below can tell whether the reply was added.
    servers.gateway.onCommand("getCommentList", [](const test::ServerCall&) {
        return test::ServerReply::encrypted({{"ret", "0"}, {"commentlist", json::array()}});
    });
    auto page = openDetail(record);
    // With a comment set here, the next text goes out as a reply to it, carrying c2's id and its
    // author 2002 instead of the post's id.
    page->setBeReplyItem(record->arrCommentList[1]);
    answer("senddynamicmsg", {{"ret", "0"}});
    page->EndComment_withText(*page->commentV(), "谢谢");
    ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicmsg") == 1; }));
    const auto sent = callsNamed("senddynamicmsg")[0];
    EXPECT_EQ(sent.field("id"), "c2");
    EXPECT_EQ(sent.field("userid"), "2002");
    EXPECT_EQ(sent.field("type"), "5");
    // The wait above ends when the request is counted. Running the pending work lets its answer be
    // handled before the list is checked.
    runPending();
    EXPECT_EQ(record->arrCommentList.size(), 2u) << "a reply is not a comment of the post";

    EXPECT_EQ(page->iShowComments(), 20);
    // Each step adds 20 up to the post's total: 20, 40, then 45 and not 60.
    page->ExpandMoreComment();
    EXPECT_EQ(page->iShowComments(), 40);
    page->ExpandMoreComment();
    EXPECT_EQ(page->iShowComments(), 45);
}

// The page answers a touch-tracking label as the feed row does (the stretch rules are tested with the row):
// the touch marks the page's own praise line, and release gives back the plain line at the same size.
TEST_F(TopicDetailViewControllerTest, ATouchOnThePraiseLineHighlightsTheNameUnderItUntilReleased) {
    auto page = openDetail(
        post({{"praisedlist", {{{"user_id", "9"}, {"user_name", "甲乙"}}, {{"user_id", "8"}, {"user_name", "丙"}}}}}));
    const auto& label = *page->praiseList();
    ASSERT_EQ(label.text(), "甲乙,丙觉得赞");
    const ui::Rect plainFrame = label.frame();
    // Red is the background of the touched stretch, looked up by character index. The text is
    // 甲乙,丙觉得赞, so 丙 is at 3 and the last character at 6.
    const auto isRed = [&](std::size_t index) {
        return label.attributedText()->attributesAt(index).backgroundColor == ui::Color::red();
    };

    // A touch can end by release or by being cancelled, and both must restore the line. The second
    // pass also shows that a new touch works after the first was undone.
    for (const bool cancelled : {false, true}) {
        page->touchLabel_touchBeganAtIndex(4);
        // Index 4 lies just past the last name, in the closing words. The marked stretch starts at
        // 3 and is 4 long, so it covers 丙 together with those words and leaves the first name
        // plain.
        EXPECT_EQ(page->highlightedRange(), (ui::TextRange{3, 4}));
        EXPECT_TRUE(isRed(3) && isRed(6));
        EXPECT_FALSE(isRed(0));

        cancelled ? page->touchLabel_touchCancelled() : page->touchLabel_touchEnded();
        EXPECT_TRUE(page->highlightedRange().isNotFound()) << cancelled;
        EXPECT_FALSE(isRed(3)) << cancelled;
        // Marking and unmarking puts new text into the label, which must not leave it at another
        // size or place.
        EXPECT_EQ(label.frame(), plainFrame) << cancelled;
        EXPECT_EQ(label.attributedText()->attributesAt(0).foregroundColor, ui::Color::rgb(13, 146, 221))
            << "names keep their colour";
    }
}

TEST_F(TopicDetailViewControllerTest, ATouchEndingOnAWebAddressRunOpensTheAddressAndNothingElse) {
    auto page = openDetail(post({}));
    // This view is not part of the page; it serves as the sender the callback expects.
    auto view = ui::make<TQRichTextView>();
    auto link = std::make_shared<TQRichTextURLRun>();
    link->originalText = "http://a.cn/x";
    auto emoji = std::make_shared<TQRichTextEmojiRun>();
    emoji->originalText = "[57]";

    // The emoji run and the missing run go first, while the list of opened addresses is still
    // empty, so an address opened by either would show at once.
    page->richTextView_touchEndRun(*view, emoji);
    page->richTextView_touchEndRun(*view, nullptr);
    EXPECT_TRUE(os::URLOpener::shared().openedURLs().empty());
    page->richTextView_touchEndRun(*view, link);
    EXPECT_EQ(os::URLOpener::shared().openedURLs(), (std::vector<std::string>{"http://a.cn/x"}));
}

}  // namespace
}  // namespace lumesca
