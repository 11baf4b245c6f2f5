/*
 * Follows comments from the bar in the feed and the bar on a post's page to the message that is
 * sent. Both bars work with one shared input manager that keeps the picked emoji, so the tests
 * check that a draft stays with its own bar and that a page which goes away takes its emoji along.
 * The remaining test measures where an open bar and its dimmed area lie on the screen. The manager
 * outlives the screens, which is why it is emptied before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ClassFeedFixture.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/CommentView.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "classspace/MainClassSpaceViewController.h"
#include "classspace/TopicDetailViewController.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "support/EmojiPanelFinger.h"
#include "widgets/SelectEmojiScrollerView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// The feed's comment bar and the post page's, each used as a person does, with one emoji in the panel.
class ClassSpaceCommentBarsTest : public test::ClassFeedFixture {
  protected:
    void SetUp() override {
        ClassFeedFixture::SetUp();
        // The base fixture has no answer for these two commands, which the screens of these tests
        // may send.
        answer("addHxxRecord", {{"ret", "0"}});
        answer("getCommentList", {{"ret", "0"}});
        auto& input = InputContentInChatViewManger::sharedInstance();
        // The emoji table has a single entry, so position 0 in the panel is the smile, and its key
        // "[#微笑]" is the text expected in a sent comment.
        input.clearInputConten();
        input.setGlobal_TopicEmoji(nlohmann::ordered_json{{"[#微笑]", "wx"}});
    }
    void TearDown() override {
        // The manager is shared, so a leftover emoji or this small table would otherwise reach the
        // next test.
        auto& input = InputContentInChatViewManger::sharedInstance();
        input.clearInputConten();
        input.setGlobal_TopicEmoji(std::nullopt);
        ClassFeedFixture::TearDown();
    }

    std::shared_ptr<MainClassSpaceTableViewCell> feedRow(MainClassSpaceViewController& feed, int row) {
        // Asks the table for the cell at each call, so a test does not hold on to a cell from
        // before a reload.
        return std::dynamic_pointer_cast<MainClassSpaceTableViewCell>(feed.tableView()->cellForRow({0, row}));
    }
    void pickSmile(CommentView& bar) {
        ASSERT_TRUE(driver->tap(bar.emojiButton()));
        ASSERT_TRUE(test::pressEmoji(bar.selectEmojiView(), 0, *driver));
    }
    // Taps the bar's dimmed area near its top, above the raised panel, which closes it.
    void tapOutside(CommentView& bar) {
        // Relies on the dimmed area being the bar's first subview. The temporary view, 40 points
        // high, gives the driver something to tap at the top; tapping the dimmed area itself could
        // land on the raised panel.
        const auto& dimmed = bar.subviews().front();
        const auto spot = ui::make<ui::View>(ui::Rect{0, 0, dimmed->bounds().width(), 40});
        dimmed->addSubview(spot);
        ASSERT_TRUE(driver->tap(spot));
        spot->removeFromSuperview();
        // Lets the closing animation run out, since the bar is checked for being hidden right
        // after.
        driver->advance(0.5);
        ASSERT_TRUE(bar.isHidden());
    }
    std::string lastSent(const std::string& field) const {
        const auto sent = servers.gateway.lastCall("senddynamicmsg");
        // An empty string stands both for no message sent and for a message without this field, so
        // tests wait for the call count first.
        return sent ? sent->field(field).value_or("") : std::string();
    }
};

// Moves between two bars with a draft left open in the first: smile under post 1, typed text under
// post 2, then back to post 1. The shared manager must not let the smile slip into the second
// comment, nor lose it for the first.
TEST_F(ClassSpaceCommentBarsTest, ABarClosedUnsentKeepsItsEmojiToItselfAndSendsWhatItShows) {
    answer("getClassSpaceListnew", pageJson(1, 3));
    auto feed = openFeed(0);
    ASSERT_TRUE(waitUntil([&] { return feed->posts().size() == 3; }));
    ASSERT_TRUE(waitForEveryReply());

    // A smile picked under post 1, and the bar closed by a tap beside it.
    const auto& feedBar = feed->commentV();
    ASSERT_TRUE(driver->tap(feedRow(*feed, 0)->commentButton));
    driver->advance(0.5);
    pickSmile(*feedBar);
    // What the field shows is kept as it is and compared later with itself; the emoji's code is
    // checked only in the message that is sent.
    const std::string draft = feedBar->comment()->text();
    ASSERT_FALSE(draft.empty());
    tapOutside(*feedBar);

    // Post 2's page: its bar shows only what is typed there, and sends only that.
    ASSERT_TRUE(feed->tableView()->tapRow({0, 1}));
    auto page = std::dynamic_pointer_cast<TopicDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    driver->runPending();
    const auto& pageBar = page->commentV();
    ASSERT_TRUE(driver->tap(page->commentButton()));
    driver->advance(0.5);
    ASSERT_TRUE(driver->type(pageBar->comment(), "谢谢老师"));
    ASSERT_TRUE(driver->tap(pageBar->btnSend()));
    ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicmsg") == 1; }));
    EXPECT_EQ(lastSent("id"), "2");
    EXPECT_EQ(lastSent("content"), "谢谢老师");
    ASSERT_TRUE(waitForEveryReply());
    driver->advance(1);

    // Back on the feed, the first bar still shows its smile, and sends it.
    navigation->popViewController(false);
    driver->runPending();
    // Returning may load the list again, so the posts and replies are awaited before the row is
    // looked up anew.
    ASSERT_TRUE(waitUntil([&] { return feed->posts().size() == 3; }));
    ASSERT_TRUE(waitForEveryReply());
    ASSERT_TRUE(driver->tap(feedRow(*feed, 0)->commentButton));
    driver->advance(0.5);
    EXPECT_EQ(feedBar->comment()->text(), draft);
    ASSERT_TRUE(driver->tap(feedBar->btnSend()));
    // The count covers both screens: the page's comment was the first and this is the second.
    ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicmsg") == 2; }));
    EXPECT_EQ(lastSent("id"), "1");
    EXPECT_EQ(lastSent("content"), "[#微笑]");
}

// Neither screen has a tab bar below it: each bar, opened, rests on the screen's bottom edge, and its dimmed
// area covers everything from the navigation bar down, leaving no strip of the content beneath it.
TEST_F(ClassSpaceCommentBarsTest, EachBarRestsOnTheScreensBottomOverAllOfTheContent) {
    answer("getClassSpaceListnew", pageJson(1, 3));
    auto feed = openFeed(0);
    ASSERT_TRUE(waitUntil([&] { return feed->posts().size() == 3; }));
    ASSERT_TRUE(waitForEveryReply());
    const double bottom = ui::Screen::main().height();
    // An assertion inside the lambda leaves only the lambda, and the trace tells which of the two
    // screens failed.
    const auto restsOnTheBottom = [&](const CommentView& bar, const char* where) {
        SCOPED_TRACE(where);
        ASSERT_FALSE(bar.isHidden());
        // A null target converts to window coordinates, so the bar and the dimmed area can be
        // compared with the screen's height whatever views they are nested in.
        const ui::Rect input = bar.inputBk()->convertRect(bar.inputBk()->bounds(), nullptr);
        EXPECT_DOUBLE_EQ(input.maxY(), bottom);
        const auto& dimmed = bar.subviews().front();
        const ui::Rect covered = dimmed->convertRect(dimmed->bounds(), nullptr);
        EXPECT_DOUBLE_EQ(covered.minY(), 64);
        EXPECT_DOUBLE_EQ(covered.maxY(), bottom);
    };
    ASSERT_TRUE(driver->tap(feedRow(*feed, 0)->commentButton));
    driver->advance(0.5);
    restsOnTheBottom(*feed->commentV(), "the feed");
    // Closes the feed's bar first, so that the post page is opened from an uncovered feed.
    tapOutside(*feed->commentV());

    ASSERT_TRUE(feed->tableView()->tapRow({0, 1}));
    auto page = std::dynamic_pointer_cast<TopicDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    driver->runPending();
    ASSERT_TRUE(driver->tap(page->commentButton()));
    driver->advance(0.5);
    restsOnTheBottom(*page->commentV(), "the post page");
}

// The smile is picked but never sent, and the bar is still open when the page is popped. No send
// or close clears the manager, so this has to happen as the page goes.
TEST_F(ClassSpaceCommentBarsTest, APageLeftWithItsBarOpenLeavesNoEmojiBehind) {
    auto record = std::make_shared<CSDynamicItem>(CSDynamicItem::initWithDic(postJson("7")));
    {
        // The block limits the test's own hold on the page. Once it is popped and the block ends,
        // this pointer no longer keeps the page alive, and only then is the emoji count checked.
        auto page = ui::make<TopicDetailViewController>();
        page->initWithDynamic_withClassId(record, kClassId);
        navigation->pushViewController(page, false);
        driver->runPending();
        ASSERT_TRUE(driver->tap(page->commentButton()));
        driver->advance(0.5);
        pickSmile(*page->commentV());
        ASSERT_EQ(InputContentInChatViewManger::sharedInstance().countOfEmoji(), 1);
        navigation->popViewController(false);
        driver->runPending();
    }
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(InputContentInChatViewManger::sharedInstance().countOfEmoji(), 0)
        << "the next editor of the app starts without the page's smile";
}

}  // namespace
}  // namespace lumesca
