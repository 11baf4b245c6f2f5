/*
 * Walks through the circle screens as a person would: circles, a circle's posts, searches, own
 * posts and replies, the composer and a post's detail. The screens sit in the fixture's navigation
 * controller and load from its local server, whose recorded calls the tests read beside what is
 * shown. Replies come asynchronously, so a test waits for a result with waitUntil, and runs the
 * driver's pending work after a tap before it reads the top screen. Two tests draw a view instead
 * and count its light pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CircleFixture.h"
#include "circles/CircleSearchField.h"
#include "circles/CircleSearchViewController.h"
#include "circles/CircleSecondViewController.h"
#include "circles/MyPostSearchViewController.h"
#include "circles/MyPostViewController.h"
#include "circles/PostDetailViewController.h"
#include "circles/PostViewController.h"
#include "circles/TopicCircleMainViewController.h"
#include "classspace/CSDynamicItem.h"
#include "platform/img/Bitmap.h"
#include "platform/sdk/PhotoBrowser.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// Serves two circles, twelve posts, no comments, and two posts and two replies of the person's
// own. The item functions count from 1, so the second circle has id 102 and the name "圈2". With
// ten posts to a page, twelve make a full first page and a second page of two.
class CircleScreensTest : public test::CircleFixture {
  protected:
    // Overriding SetUp replaces the fixture's own, so that one has to be called here, before the
    // answers are added.
    void SetUp() override {
        CircleFixture::SetUp();
        circles.serve("getTopicGroup", 2, [](int n) {
            return nlohmann::json{{"id", 100 + n}, {"name", "圈" + std::to_string(n)}, {"card_num", n}};
        });
        circles.serve("getCards", 12, test::LoopbackCircleServer::cardItem);
        circles.serve("getComments", 0, [](int) { return nlohmann::json::object(); });
        circles.serve("getMyCards", 2, [](int n) { return nlohmann::json{{"id", "card-" + std::to_string(n)}}; });
        circles.serve("getMyReplyCards", 2, [](int n) { return nlohmann::json{{"id", "reply-" + std::to_string(n)}}; });
        // The third label has a nick but no name, so the strip must drop it.
        answer("getLabels", {{"result", "1"}, {"data", {{{"name", "数学"}}, {{"name", "全部"}}, {{"nick", "无名"}}}}});
        answer("getCardDetail", {{"result", "1"}, {"name", "帖"}});
    }

    // Opens the circle list by its class name, taps the second circle and returns the screen that
    // opens, with its first ten posts and its label strip in place. The checks are EXPECT, because
    // gtest's ASSERT macros return without a value and cannot stand in a function that returns
    // one.
    std::shared_ptr<CircleSecondViewController> openPostList() {
        auto circleList = std::dynamic_pointer_cast<TopicCircleMainViewController>(
            ui::ClassRegistry::shared().createController("TopicCircleMainViewController"));
        EXPECT_TRUE(circleList);
        show(circleList);
        EXPECT_TRUE(waitUntil([&] { return circleList->circles().size() == 2; }));
        // A circle has a section of its own, so {1, 0} is the second circle; in the lists of own
        // posts and replies, {0, 1} is the second row.
        circleList->tableView()->tapRow({1, 0});
        driver->runPending();
        auto posts = std::dynamic_pointer_cast<CircleSecondViewController>(navigation->topViewController());
        EXPECT_TRUE(posts);
        // Posts and labels come from separate requests, so both are awaited.
        EXPECT_TRUE(waitUntil([&] { return posts->posts().size() == 10 && posts->topView(); }));
        return posts;
    }
    // Titles of the tabs now marked, found by tag: the tab at position i has tag kFirstTabTag + i.
    // "全部" is both the first tab and one of the server's labels, so a result with a single "全部"
    // also says that the two are not marked together.
    std::vector<std::string> selectedTabs(const CircleSecondViewController& posts) const {
        std::vector<std::string> selected;
        for (std::size_t i = 0; i < posts.titles().size(); ++i) {
            auto tab = std::dynamic_pointer_cast<ui::Button>(
                posts.topView()->viewWithTag(CircleSecondViewController::kFirstTabTag + static_cast<int>(i)));
            if (tab && tab->isSelected()) {
                selected.push_back(posts.titles()[i]);
            }
        }
        return selected;
    }
    // Pops without animation and runs what is pending, so that the screen's work on coming back is
    // under way before a test looks at it.
    void comeBackTo(const std::shared_ptr<ui::ViewController>& screen) {
        navigation->popToViewController(screen, false);
        driver->runPending();
    }
};

TEST_F(CircleScreensTest, TheCircleListIsMadeByNameAndOpensACirclesPosts) {
    auto posts = openPostList();
    EXPECT_EQ(posts->topicID, "102");
    EXPECT_EQ(posts->title(), "圈2");
    const auto first = callsNamed("getCards").front();
    EXPECT_EQ(first.field("topic_id"), "102");
    EXPECT_EQ(first.field("order_state"), "1");
    EXPECT_EQ(first.field("label_name"), "");
    EXPECT_EQ(first.field("search"), "");
    EXPECT_EQ(first.field("page_size"), "10");
    EXPECT_EQ(first.field("page"), "1");
    EXPECT_EQ(callsNamed("getTopicGroup").front().field("page_size"), "10");
    EXPECT_EQ(posts->titles(), (std::vector<std::string>{"全部", "数学", "全部"})) << "a label without a name is left out";
}

// The list starts under the label strip, as a grouped table's top band puts it: the first post shows whole.
TEST_F(CircleScreensTest, TheFirstPostStartsBelowTheLabelStrip) {
    const auto posts = openPostList();
    auto& table = *posts->tableView();
    table.layoutIfNeeded();
    const auto& window = *driver->window();
    // The strip and the row belong to different views, so both are turned into window coordinates
    // before they are compared.
    const ui::Rect strip = posts->topView()->convertRect(posts->topView()->bounds(), &window);
    const ui::Rect firstPost = table.convertRect(table.rectForRow({0, 0}), &window);
    EXPECT_GE(firstPost.minY(), strip.maxY());
    EXPECT_LT(firstPost.minY(), strip.maxY() + 5) << "with no empty band between them";
}

TEST_F(CircleScreensTest, ThePublishBarsPencilReadsOnItsGreen) {
    const auto posts = openPostList();
    auto& button = *posts->publicButton();
    std::shared_ptr<ui::ImageView> pencil;
    // An image view without a picture is passed over, as the button may hold an empty one of its
    // own.
    for (const auto& view : button.subviews()) {
        if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(view); picture && picture->image()) {
            pencil = picture;
        }
    }
    ASSERT_TRUE(pencil);
    constexpr double scale = 2;
    const img::Bitmap drawn = ui::render(button, scale);
    const ui::Rect box = pencil->frame();
    int light = 0;
    // The pencil's frame is in the button's points, and the drawing starts at the button's corner,
    // so the scale alone turns it into pixels: 10 to 30 points would be columns 20 to 59.
    for (int y = static_cast<int>(box.minY() * scale); y < static_cast<int>(box.maxY() * scale); ++y) {
        for (int x = static_cast<int>(box.minX() * scale); x < static_cast<int>(box.maxX() * scale); ++x) {
            const img::Pixel pixel = drawn.at(x, y);
            light += pixel.r > 230 && pixel.g > 230 && pixel.b > 230 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 10) << "the pencil is drawn in the title's white, not a grey lost on the green";
}

// White pixels of the keyword field right of its magnifier: the placeholder reads on the green only in white.
int whiteHintPixels(ui::TextField& field) {
    constexpr double scale = 2;
    const img::Bitmap drawn = ui::render(field, scale);
    int white = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = static_cast<int>(30 * scale); x < drawn.width(); ++x) {
            const img::Pixel pixel = drawn.at(x, y);
            white += pixel.r > 230 && pixel.g > 230 && pixel.b > 230 ? 1 : 0;
        }
    }
    return white;
}

TEST_F(CircleScreensTest, BothKeywordSearchesShowTheirPlaceholderInWhiteOnTheGreen) {
    struct Search {
        const char* name;
        // Hands back just the keyword field, so one loop can check two screens of different
        // classes.
        std::function<std::shared_ptr<ui::TextField>()> open;
    };
    const Search searches[] = {
        {"the circle search",
         [this] {
             auto search = ui::make<CircleSearchViewController>();
             search->topicID = "7";
             show(search);
             return std::static_pointer_cast<ui::TextField>(search->searchField());
         }},
        {"my posts' search",
         [this] {
             auto search = ui::make<MyPostSearchViewController>();
             search->type = "1";
             show(search);
             return std::static_pointer_cast<ui::TextField>(search->searchField());
         }},
    };
    for (const auto& search : searches) {
        SCOPED_TRACE(search.name);
        const auto field = search.open();
        ASSERT_TRUE(field);
        EXPECT_EQ(field->placeholder(), CircleSearchField::kPlaceholder);
        EXPECT_GT(whiteHintPixels(*field), 20) << "the placeholder is white, not the platform's grey";
        // Editing hides the placeholder and ending it puts the words back. The white pixels are
        // counted a second time because plain text set again could have the right words in the
        // platform's grey.
        ASSERT_TRUE(driver->tap(field));
        EXPECT_EQ(field->placeholder(), "") << "hidden while the keyword is edited";
        ASSERT_TRUE(field->resignFirstResponder());
        EXPECT_EQ(field->placeholder(), CircleSearchField::kPlaceholder);
        EXPECT_GT(whiteHintPixels(*field), 20) << "put back in white";
    }
}

TEST_F(CircleScreensTest, TheFilterAndOrderInForceStayMarkedWhenTheScreenComesBack) {
    auto posts = openPostList();
    EXPECT_EQ(selectedTabs(*posts), std::vector<std::string>{"全部"});
    // Tags follow the strip's order, so 201 is "数学" and 202 the server's "全部". In the order menu,
    // tag 301 asks for order_state 2, as the wait below shows.
    auto maths = std::dynamic_pointer_cast<ui::Button>(posts->topView()->viewWithTag(201));
    posts->tipButtonClicked(*maths);
    posts->moreBtnSelected();
    ASSERT_TRUE(posts->isMenuOpen());
    auto newestReplies = std::dynamic_pointer_cast<ui::Button>(posts->moreView()->viewWithTag(301));
    // The order's titles are left-aligned, 10 points in from the screen's left edge.
    for (const int tag : {300, 301}) {
        const auto option = std::dynamic_pointer_cast<ui::Button>(posts->moreView()->viewWithTag(tag));
        option->layoutIfNeeded();
        EXPECT_EQ(option->titleLabel()->frame().x(), 10);
    }
    posts->moreButtonClicked(*newestReplies);
    EXPECT_FALSE(posts->isMenuOpen());
    // The label's request and the order's go out together: the server may take them in either order.
    ASSERT_TRUE(waitUntil([&] {
        const auto calls = callsNamed("getCards");
        // One call has to carry both choices. The whole record is searched, since that call need
        // not be the last.
        return std::ranges::any_of(calls, [](const auto& call) {
            return call.field("order_state") == "2" && call.field("label_name") == "数学";
        });
    }));

    posts->searchButtonClicked();
    driver->runPending();
    auto search = std::dynamic_pointer_cast<CircleSearchViewController>(navigation->topViewController());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->topicTip, "数学");
    // Kept for comparison: a different pointer after the return means a new strip, so the marks
    // read next are not left over from the old one.
    const auto stripBefore = posts->topView();
    comeBackTo(posts);
    ASSERT_TRUE(waitUntil([&] { return posts->topView() != stripBefore; })) << "the strip is built again";
    EXPECT_EQ(selectedTabs(*posts), std::vector<std::string>{"数学"}) << "the strip marks the label in force";
    posts->moreBtnSelected();
    auto replies = std::dynamic_pointer_cast<ui::Button>(posts->moreView()->viewWithTag(301));
    auto newest = std::dynamic_pointer_cast<ui::Button>(posts->moreView()->viewWithTag(300));
    EXPECT_TRUE(replies->isSelected()) << "the menu marks the order in force";
    EXPECT_FALSE(newest->isSelected());

    // The server's own "全部" clears the filter like the first tab.
    auto serverAll = std::dynamic_pointer_cast<ui::Button>(posts->topView()->viewWithTag(202));
    posts->tipButtonClicked(*serverAll);
    EXPECT_EQ(posts->selecteName(), "");
}

TEST_F(CircleScreensTest, TheSearchKeepsItsKeywordWhenItComesBackFromAPost) {
    auto search = ui::make<CircleSearchViewController>();
    search->topicID = "7";
    show(search);
    // Time passes and open replies are awaited, so a load started by the screen itself would be in
    // the record by now.
    driver->advance(1);
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_TRUE(callsNamed("getCards").empty()) << "nothing loads before a search";
    search->searchField()->setText("公园");
    search->myButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return search->results().size() == 10; }));
    search->tableView()->tapRow({0, 0});
    driver->runPending();
    auto detail = std::dynamic_pointer_cast<PostDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->card_id, "card-1");
    comeBackTo(search);
    // The footer asks for page 2, whose two posts join the ten already there. Had the return
    // cleared the results or set the page back, the list would not reach twelve this way.
    search->tableView()->_footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return search->results().size() == 12; }));
    const auto more = callsNamed("getCards").back();
    EXPECT_EQ(more.field("search"), "公园");
    EXPECT_EQ(more.field("page"), "2");
    EXPECT_EQ(more.field("order_state"), "");
    EXPECT_EQ(more.field("label_name"), "");

    // Serving again with 0 replaces the twelve posts, so the same keyword now finds nothing: the
    // old results go and the tip appears.
    circles.serve("getCards", 0, test::LoopbackCircleServer::cardItem);
    search->myButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return search->tipLabel()->text() == "未搜索到相关结果"; }));
    EXPECT_TRUE(search->results().empty());
}

TEST_F(CircleScreensTest, MyPostsOpenTheirPostAndTheRepliesTabItsReplies) {
    auto mine = ui::make<MyPostViewController>();
    mine->topicID = "7";
    show(mine);
    ASSERT_TRUE(waitUntil([&] { return mine->myPostArray().size() == 2; }));
    EXPECT_EQ(mine->title(), "我的帖子");
    EXPECT_EQ(callsNamed("getMyCards").front().field("search"), "");
    mine->tableView()->tapRow({0, 1});
    driver->runPending();
    auto detail = std::dynamic_pointer_cast<PostDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->card_id, "card-2");
    comeBackTo(mine);

    auto replies = std::dynamic_pointer_cast<ui::Button>(mine->view()->viewWithTag(MyPostViewController::kRepliesTag));
    ASSERT_TRUE(driver->tap(replies));
    ASSERT_TRUE(waitUntil([&] { return mine->myReplyArray().size() == 2; }));
    EXPECT_TRUE(replies->isSelected());
    // Switching tabs empties the posts. Both tabs share one table, so its first row now opens
    // reply-1.
    EXPECT_TRUE(mine->myPostArray().empty());
    mine->tableView()->tapRow({0, 0});
    driver->runPending();
    detail = std::dynamic_pointer_cast<PostDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->card_id, "reply-1");
    comeBackTo(mine);

    mine->searchButtonClicked();
    driver->runPending();
    // The button leads to the circle's search, not to the search of the person's own posts, and
    // passes the circle's id on.
    auto search = std::dynamic_pointer_cast<CircleSearchViewController>(navigation->topViewController());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->topicID, "7");
}

TEST_F(CircleScreensTest, MyPostSearchFindsRepliesForAKeywordOnly) {
    auto search = ui::make<MyPostSearchViewController>();
    search->type = "2";
    show(search);
    // With the field still empty, this must send nothing. The second that follows gives a request
    // time to be recorded.
    search->searchButtonClicked();
    driver->advance(1);
    EXPECT_TRUE(callsNamed("getMyReplyCards").empty()) << "no keyword, no search";
    search->searchField()->setText("abc");
    search->searchButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return search->myReplyArray().size() == 2; }));
    const auto call = callsNamed("getMyReplyCards").front();
    EXPECT_EQ(call.field("search"), "abc");
    EXPECT_EQ(call.field("page_size"), "10");
    EXPECT_EQ(call.field("page"), "1");
    search->tableView()->tapRow({0, 1});
    driver->runPending();
    auto detail = std::dynamic_pointer_cast<PostDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->card_id, "reply-2");
}

TEST_F(CircleScreensTest, PublishingOpensTheComposerAndTheListReloadsOnReturn) {
    auto posts = openPostList();
    // Counted once the first page is in, so the one further call is the reload on return. It asks
    // for page 1, which starts the list afresh.
    const auto before = callsNamed("getCards").size();
    posts->publicButtonClicked();
    driver->runPending();
    auto composer = std::dynamic_pointer_cast<PostViewController>(navigation->topViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->strTopicId(), "102");
    comeBackTo(posts);
    ASSERT_TRUE(waitUntil([&] { return callsNamed("getCards").size() == before + 1; }));
    EXPECT_EQ(callsNamed("getCards").back().field("page"), "1");
}

TEST_F(CircleScreensTest, TheClassSpaceOperationsShowAClassSpacePost) {
    auto detail = ui::make<PostDetailViewController>();
    detail->card_id = "card-1";
    show(detail);
    auto post = std::make_shared<CSDynamicItem>();
    post->strContent = "看<b>这里</b> http://example.com/v";
    post->iType = 0;
    // One full address and one relative path. For the large picture "small" turns into "big" in
    // both; the full address is otherwise unchanged, while the relative path gets the server's
    // folder in front.
    post->arrImageList = {"http://cdn.example/small/a.jpg", "pics/small/b.jpg"};
    detail->dynamic = post;
    detail->content = ui::make<ui::WebView>(ui::Rect{0, 0, 100, 100});
    detail->createStaticHtml();
    ASSERT_FALSE(detail->content->loads().empty());
    const auto page = detail->content->loads().back().html.value_or("");
    EXPECT_NE(page.find("&lt;b&gt;"), std::string::npos) << "the text is escaped";
    EXPECT_NE(page.find("showVideo"), std::string::npos);

    // The index counts from 0, so 1 opens the second of the two pictures. Pending work runs before
    // the browser is looked up, so that it has been presented by then.
    detail->magnifyImage(1);
    ASSERT_EQ(detail->arrBigImage().size(), 2u);
    EXPECT_EQ(detail->arrBigImage()[0], "http://cdn.example/big/a.jpg") << "a full address stays whole";
    EXPECT_NE(detail->arrBigImage()[1].find("/Tarnwell_share/pics/big/b.jpg"), std::string::npos);
    driver->runPending();
    auto browser = std::dynamic_pointer_cast<sdk::PhotoBrowser>(detail->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentIndex(), 1u);
    EXPECT_EQ(browser->photoCount(), 2u);

    const auto cut = PostDetailViewController::cutImage(picture(400, 400));
    ASSERT_TRUE(cut);
    // A square picture comes back in the proportions of an area 193 points high and as wide as the
    // screen less 20: at 375 points, 355 / 193 is about 1.84. The tolerance leaves room for sizes
    // rounded to whole pixels.
    EXPECT_NEAR(cut->size().width / cut->size().height, (ui::Screen::main().width() - 20) / 193, 0.01);
}

}  // namespace
}  // namespace lumesca
