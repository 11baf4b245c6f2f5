/*
 * Tests the featured news list and the article page behind it, from paging and grouping to sharing
 * through WeChat and QQ. The fixture serves numbered articles page by page, opens the list or a
 * single article, and can serve a thumbnail, held back by a gate if wanted. A share passes through
 * three stages the tests follow separately: the thumbnail is fetched, the message reaches the SDK,
 * and a reported success sends a recordCount call to the gateway.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CityFixture.h"
#include "api/ApiEndpoints.h"
#include "city/CityShareThumbnail.h"
#include "city/NewTopicInfoListViewController.h"
#include "city/NewsDetailViewController.h"
#include "city/NewsTopicListTableViewCell.h"
#include "frame/AppDelegate.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/RunLoop.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "screens/WebViewViewController.h"
#include "support/RequestFaults.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

using nlohmann::json;

// Makes a square picture that compresses poorly, since neighbouring pixels jump: one step right
// adds 138 to the shade and one step down adds 62, modulo 251. A side of 300 therefore gives a
// file large enough to put the thumbnail's size limit to the test.
std::string featuredNewsJpeg(int side) {
    img::Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const auto shade = static_cast<std::uint8_t>((x * 7919 + y * 104729) % 251);
            bitmap.set(x, y, {shade, static_cast<std::uint8_t>(255 - shade), 40, 255});
        }
    }
    const auto jpeg = img::encodeJpeg(bitmap, 1.0);
    return std::string(jpeg->begin(), jpeg->end());
}

// Every four articles share a date, counted from the start of the page and not from the id. With
// 25 articles the last has i = 24, so its date is 2016-03-07. The single digit limits a page to 36
// articles.
json featuredNewsArticles(int count, int first = 1) {
    auto list = json::array();
    for (int i = 0; i < count; ++i) {
        const int id = first + i;
        list.push_back({{"topic_id", std::to_string(id)},
                        {"topic_title", "文章" + std::to_string(id)},
                        {"topic_img", "topic/" + std::to_string(id) + ".jpg"},
                        {"time", "2016-03-0" + std::to_string(1 + i / 4)}});
    }
    return list;
}

class FeaturedNewsTest : public test::CityFixture {
  protected:
    void SetUp() override {
        CityFixture::SetUp();
        answer("statisticsData", {{"result", "1"}});
        answer("recordCount", {{"result", "1"}});
    }
    // Ids start at (page - 1) * 100 + 1, so page 2 of 25 holds 101 to 125 and pages never overlap
    // while perPage is at most 100. A request without a page number is treated as page 1.
    void answerArticles(int perPage) {
        answerWith("articles", [perPage](const test::ServerCall& call) {
            const int page = std::stoi(call.field("pages").value_or("1"));
            return json{{"result", "1"}, {"msglist", featuredNewsArticles(perPage, (page - 1) * 100 + 1)}};
        });
    }
    // Waits for exactly the expected number of rows. With 0 expected the wait is over at once,
    // before any reply, so such a caller needs settle as well.
    std::shared_ptr<NewTopicInfoListViewController> openList(std::size_t expected) {
        auto list = ui::make<NewTopicInfoListViewController>();
        push(list);
        EXPECT_TRUE(waitUntil([&] { return list->articles().size() == expected; }));
        return list;
    }
    // The icon address matches the path serveThumbnail answers for the same id. Without that call
    // the server has no picture for the article.
    InfoItem article(const std::string& id, const std::string& title = "文章") const {
        InfoItem item;
        item.iconName = "app_one.jpg";
        item.iconUrl = ApiEndpoints::gatewayHost("topic/" + id + ".jpg");
        item.itemId = id;
        item.itemTitle = title;
        return item;
    }
    // The article is handed over before the push, so it is there when the page's view loads. The
    // script responder has to be in place before finishLoad, because the page asks for its height
    // then; other scripts get no answer.
    std::shared_ptr<NewsDetailViewController> openArticle(const InfoItem& item) {
        auto page = ui::make<NewsDetailViewController>();
        page->initWithInfo(item);
        push(page);
        page->viewDetail()->setScriptResponder([](const std::string& script) -> std::optional<std::string> {
            if (script == "document.body.offsetHeight") {
                return "800";
            }
            return std::nullopt;
        });
        page->viewDetail()->finishLoad();
        return page;
    }
    // With a gate the picture is held until the test opens it; without one the reply goes out at
    // once.
    void serveThumbnail(const std::string& id, const std::string& jpeg, std::shared_ptr<test::ReplyGate> gate = nullptr) {
        servers.gateway.onPath("/topic/" + id + ".jpg", [jpeg, gate](const test::ServerCall&) {
            auto reply = test::ServerReply::rawText(jpeg, "image/jpeg");
            reply.gate = gate;
            return reply;
        });
    }
    // Shares with the button of that tag and waits for the message to reach WeChat.
    void shareToWeChat(int tag) {
        // The number of messages is taken before the tap, so an earlier share in the same test
        // cannot satisfy the wait. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        const std::size_t before = sdk::WeChatApi::shared().sentRequests().size();
        ASSERT_TRUE(driver->tap(driver->findByTag(tag)));
        ASSERT_TRUE(waitUntil([&] { return sdk::WeChatApi::shared().sentRequests().size() > before; }));
    }
};

TEST_F(FeaturedNewsTest, ArticlesGroupByFourAndTheLastGroupKeepsTheRest) {
    struct Case {
        int articles;
        int sections;
        int lastRows;
    };
    // The number of sections is the article count divided by four, rounded up: 24 gives 6 full
    // ones, 25 a seventh with a single row, and none gives no section at all.
    for (const Case& c : {Case{24, 6, 4}, Case{25, 7, 1}, Case{3, 1, 3}, Case{0, 0, 0}}) {
        // Each round begins from the home screen, so the list of the round before is off the
        // stack.
        navigation->popToRootViewController(false);
        answerArticles(c.articles);
        const auto list = openList(static_cast<std::size_t>(c.articles));
        // Needed for the case of 0 articles, where openList returns without waiting for the reply.
        settle();
        auto& table = *list->tableView();
        ASSERT_EQ(table.numberOfSections(), c.sections) << c.articles;
        if (c.sections > 0) {
            EXPECT_EQ(table.numberOfRows(c.sections - 1), c.lastRows) << c.articles;
            EXPECT_EQ(table.numberOfRows(0), std::min(4, c.articles));
        }
    }
    EXPECT_EQ(calls("articles").front().field("pagesize"), "25");
    EXPECT_EQ(calls("articles").front().field("pages"), "1");
    EXPECT_EQ(calls("articles").front().field("commandtype"), "articles");
}

TEST_F(FeaturedNewsTest, RowsShowTheirArticleAndATapOpensAndReportsIt) {
    answerArticles(25);
    const auto list = openList(25);
    EXPECT_EQ(list->title(), "精彩资讯");
    const InfoItem& last = list->articles().back();
    EXPECT_EQ(last.iconUrl, ApiEndpoints::gatewayHost("topic/25.jpg"));
    EXPECT_EQ(last.itemDesc, "2016-03-07");
    // A section of four is 120 + 3 * 70 = 330 high, so section 6 starts at least 1980 down, far
    // below the first screen. It is scrolled into view so that its cell can be asked for.
    list->tableView()->scrollToRow({6, 0}, ui::TableViewScrollPosition::Top, false);
    const auto cell = std::dynamic_pointer_cast<NewsTopicListTableViewCell>(list->tableView()->cellForRow({6, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), "文章25");
    EXPECT_DOUBLE_EQ(list->tableView()->rectForRow({6, 0}).size.height, 120);
    EXPECT_DOUBLE_EQ(list->tableView()->rectForRow({0, 1}).size.height, 70);

    // Section 1 row 2 is position 4 + 2 = 6 counted from zero, which is the article with id 7.
    list->tableView()->tapRow({1, 2});
    driver->advance(1);
    const auto page = std::dynamic_pointer_cast<NewsDetailViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->dicInfo()->itemId, "7");
    ASSERT_TRUE(waitForCalls("statisticsData", 1));
    const auto report = calls("statisticsData").back();
    EXPECT_EQ(report.field("type"), "3");
    EXPECT_EQ(report.field("desid"), "7");
}

// The page number moves on only when a page has arrived. Page 3 fails once and is asked for again,
// then the pull down goes back to 1, which gives the requests 1, 2, 3, 3, 1.
TEST_F(FeaturedNewsTest, PagesCountOnlyWhenTheyArriveAndAPullDownStartsAgain) {
    answerArticles(25);
    const auto list = openList(25);
    list->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return list->articles().size() == 50; }));
    // Replaces the handler for the command until answerArticles registers a good one again.
    servers.gateway.onCommand("articles", [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    list->requestData(false);
    ASSERT_TRUE(waitForCalls("articles", 3));
    // The third call having reached the server does not mean the client has dealt with the error,
    // so the replies are awaited before the rows and the page number are checked.
    settle();
    EXPECT_EQ(list->articles().size(), 50u);
    EXPECT_EQ(list->page(), 2) << "a page that did not land is not counted";
    answerArticles(25);
    list->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return list->articles().size() == 75; }));
    EXPECT_EQ(list->page(), 3);
    list->tableView()->_header()->beginRefreshing();
    // Both conditions are needed: the fifth call shows that the refresh was sent, and 25 rows show
    // that its reply replaced the 75 instead of being added to them.
    ASSERT_TRUE(waitUntil([&] { return list->articles().size() == 25 && calls("articles").size() == 5; }));
    EXPECT_EQ(list->page(), 1);
    EXPECT_EQ(fieldOfCalls("articles", "pages"), (std::vector<std::string>{"1", "2", "3", "3", "1"}));
}

TEST_F(FeaturedNewsTest, APageCutOffIsToldInTheAppsOwnWordsAndKeepsTheRows) {
    answerArticles(4);
    const auto list = openList(4);
    servers.gateway.setFaults(test::faultOnCommand("articles"));
    list->tableView()->_header()->beginRefreshing();
    // The user is told in the app's own text, and the dump must hold no wording from the HTTP
    // library. The four rows loaded before the failed refresh stay.
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("网络异常") != nullptr; })) << driver->dump();
    EXPECT_FALSE(test::showsHttpLibraryText(driver->dump())) << driver->dump();
    EXPECT_EQ(list->articles().size(), 4u);
}

TEST_F(FeaturedNewsTest, AStoredPushGivesAHeaderThatOpensItsPage) {
    answerArticles(4);
    // The push is stored before the list is made, because the list settles its header while it is
    // being built. The last check relies on this too: it asks a list that was never pushed.
    os::UserDefaults::standard()->setObject("newconsult",
                                            {{"type", "1"}, {"title", "开学通知"}, {"url", "http://news.test/9"}});
    const auto list = openList(4);
    ASSERT_TRUE(list->headButton());
    EXPECT_EQ(list->headButton()->currentTitle(), "最新资讯:开学通知");
    list->headBtnAction();
    driver->advance(1);
    // The page is presented over the list and not pushed, so top() would still give the list.
    const auto web = std::dynamic_pointer_cast<WebViewViewController>(list->presentedViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->url(), "http://news.test/9");

    os::UserDefaults::standard()->removeObjectForKey("newconsult");
    EXPECT_FALSE(ui::make<NewTopicInfoListViewController>()->headButton());
}

TEST_F(FeaturedNewsTest, TheArticlePageShowsTheUsersPageAndGrowsToIt) {
    const auto page = openArticle(article("31"));
    EXPECT_EQ(page->title(), "资讯详情");
    const std::string shown = page->viewDetail()->request()->url;
    EXPECT_EQ(shown, ApiEndpoints::gatewayHost("Tarnwell/api/client/h5detailview") + "?aid=31&usertype=1&userid=1001");
    // The address for sharing leaves out the userid that the page shown to the user carries, so a
    // shared link does not pass the sender's id on.
    EXPECT_EQ(NewsDetailViewController::sharedUrl("31"),
              ApiEndpoints::gatewayHost("Tarnwell/api/client/h5detailview") + "?aid=31&usertype=1");
    // The heights follow from the 800 the script responder gives: the web view adds 20 and the
    // scroll content another 20, making 820 and 840. The share bar takes the bottom 50 of the
    // 667-high screen.
    EXPECT_DOUBLE_EQ(page->viewDetail()->frame().size.height, 820);
    EXPECT_DOUBLE_EQ(page->detailScrv()->contentSize().height, 840);
    ASSERT_TRUE(page->shareView());
    EXPECT_DOUBLE_EQ(page->shareView()->frame().origin.y, 667 - 50);
}

TEST_F(FeaturedNewsTest, AWeChatShareIsCountedOnceWhenWeChatReportsItSent) {
    serveThumbnail("31", featuredNewsJpeg(300));
    const auto page = openArticle(article("31", "春游"));
    shareToWeChat(NewsDetailViewController::kMomentsTag);
    const auto& sent = sdk::WeChatApi::shared().sentRequests().back();
    EXPECT_EQ(sent.scene, sdk::WeChatScene::Timeline);
    EXPECT_EQ(sent.message.title, "春游");
    EXPECT_EQ(std::get<sdk::WeChatWebPageObject>(sent.message.mediaObject).webpageUrl,
              NewsDetailViewController::sharedUrl("31"));
    // The served picture has to be brought down to at most 30000 bytes. The next check shows that
    // it was really used, since the app's own thumbnail would pass the size check as well.
    EXPECT_LE(sent.message.thumbData.size(), 30000u);
    EXPECT_NE(sent.message.thumbData, CityShareThumbnail::resourceThumbnail().data);
    // Sharing makes the page the app delegate's WeChat receiver, which is how the answer below
    // finds its way back to it.
    EXPECT_EQ(app->WXdelegate(), page);

    ASSERT_TRUE(weChatAnswers(0));
    ASSERT_TRUE(waitForCalls("recordCount", 1));
    const auto count = calls("recordCount").front();
    EXPECT_EQ(count.field("type"), "2");
    // The moments button counts as "wx_friend"; the button for a chat uses "wx".
    EXPECT_EQ(count.field("sharetype"), "wx_friend");
    EXPECT_EQ(count.field("title"), "春游");
    EXPECT_EQ(count.field("article_id"), "31");
    EXPECT_EQ(count.field("userid"), "1001");
    EXPECT_EQ(count.field("usertype"), "1");

    // A second response to the same send, a cancelled send and a refused send count nothing.
    ASSERT_TRUE(weChatAnswers(0));
    shareToWeChat(NewsDetailViewController::kWeChatTag);
    ASSERT_TRUE(weChatAnswers(-2));
    EXPECT_EQ(takeAlert(), "发送媒体消息结果/分享已取消");
    sdk::WeChatApi::shared().setWeChatInstalled(false);
    ASSERT_TRUE(driver->tap(driver->findByTag(NewsDetailViewController::kWeChatTag)));
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("分享失败") != nullptr; }));
    // The refused send never left the app, so a success arriving now belongs to no share and must
    // not be counted.
    ASSERT_TRUE(weChatAnswers(0));
    // Waiting for every reply comes before the total, since a wrongly sent second count could
    // otherwise still be on its way.
    settle();
    EXPECT_EQ(calls("recordCount").size(), 1u);
}

// Holds the thumbnail back and shows that the tap returns meanwhile. A timer due after 0.5 runs
// within the advance of 1, and no message goes out until the gate opens, so the share waits
// without blocking the main loop.
TEST_F(FeaturedNewsTest, TheLoopKeepsRunningWhileTheThumbnailIsOnItsWay) {
    auto gate = std::make_shared<test::ReplyGate>();
    serveThumbnail("32", featuredNewsJpeg(40), gate);
    const auto page = openArticle(article("32"));
    ASSERT_TRUE(driver->tap(driver->findByTag(NewsDetailViewController::kWeChatTag)));
    bool timerRan = false;
    os::dispatch_after(0.5, [&timerRan] { timerRan = true; });
    driver->advance(1);
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(sdk::WeChatApi::shared().sentRequests().empty());
    gate->open();
    ASSERT_TRUE(waitUntil([] { return !sdk::WeChatApi::shared().sentRequests().empty(); }));
    EXPECT_EQ(page->shareType(), "wx");

    // A picture the server does not have, or an address that is not a web address, gives the app's own.
    const auto other = openArticle(article("33"));
    // Nothing serves a picture for 33, so the share goes out with the app's own thumbnail instead
    // of failing.
    shareToWeChat(NewsDetailViewController::kWeChatTag);
    EXPECT_EQ(sdk::WeChatApi::shared().sentRequests().back().message.thumbData,
              CityShareThumbnail::resourceThumbnail().data);
    InfoItem local = article("34");
    local.iconUrl = "file:///etc/passwd";
    openArticle(local);
    shareToWeChat(NewsDetailViewController::kWeChatTag);
    EXPECT_EQ(sdk::WeChatApi::shared().sentRequests().back().message.thumbData,
              CityShareThumbnail::resourceThumbnail().data);
}

TEST_F(FeaturedNewsTest, TheSharedPageTakesWeChatsReturnButCountsNothing) {
    ASSERT_FALSE(app->WXdelegate());
    // A page closed before WeChat comes back is not reached; the shared page takes the answer.
    openArticle(article("35"));
    shareToWeChat(NewsDetailViewController::kWeChatTag);
    // The pointer from openArticle was not kept, so nothing in the test holds the page once it is
    // popped. The app delegate must then have no receiver left, which leaves the answers to the
    // shared page.
    popTop();
    EXPECT_FALSE(app->WXdelegate());
    ASSERT_TRUE(weChatAnswers(0));
    ASSERT_TRUE(weChatAnswers(-2));
    // The shared page still reports a cancelled share to the user. It has no article, as the last
    // check shows, and the success before it led to no count.
    EXPECT_EQ(takeAlert(), "发送媒体消息结果/分享已取消");
    settle();
    EXPECT_TRUE(calls("recordCount").empty());
    EXPECT_EQ(NewsDetailViewController::sharedInstance(), NewsDetailViewController::sharedInstance());
    EXPECT_FALSE(NewsDetailViewController::sharedInstance()->dicInfo());
}

// Each case sets the result QQ will give, taps a button and reads the alert. kQQSent from the QQ
// button and 7 from the QZone button count as sent, two failures show an alert, and 9 passes
// without alert or count.
TEST_F(FeaturedNewsTest, QQCountsItsSentCodesAndReportsTheOthers) {
    const auto page = openArticle(article("41", "秋游"));
    struct Case {
        int tag;
        int result;
        std::string alert;
        std::string counted;
    };
    const std::vector<Case> cases{
        {NewsDetailViewController::kQQTag, sdk::kQQSent, "none", "qq"},
        {NewsDetailViewController::kQZoneTag, 7, "none", "qqzone"},
        {NewsDetailViewController::kQQTag, sdk::kQQNotInstalled, "Error/未安装手Q", ""},
        {NewsDetailViewController::kQZoneTag, sdk::kQQSendFailed, "Error/发送失败", ""},
        {NewsDetailViewController::kQQTag, 9, "none", ""},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        sdk::QQApi::shared().setResult(static_cast<sdk::QQSendResult>(c.result));
        ASSERT_TRUE(driver->tap(driver->findByTag(c.tag)));
        // QQ's result is known as soon as the tap returns, so no wait is needed. Reading the alert
        // also presses it away before the next case taps.
        EXPECT_EQ(takeAlert(), c.alert) << c.result;
        if (!c.counted.empty()) {
            expected.push_back(c.counted);
        }
    }
    ASSERT_TRUE(waitForCalls("recordCount", expected.size()));
    // The wait above is satisfied by the two expected counts; settling lets a surplus one show up
    // in the comparison.
    settle();
    std::vector<std::string> counted = fieldOfCalls("recordCount", "sharetype");
    // The counts are separate requests that may reach the server in either order, so both lists
    // are sorted before they are compared.
    std::sort(counted.begin(), counted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(counted, expected);
    const auto& news = std::get<sdk::QQNewsObject>(sdk::QQApi::shared().sends().front().request.content);
    EXPECT_EQ(news.url, NewsDetailViewController::sharedUrl("41"));
    EXPECT_EQ(news.previewImageURL, ApiEndpoints::gatewayHost("topic/41.jpg"));

    // An article without a title is turned down before QQ is asked: the tip appears and the number
    // of sends stays the same.
    const auto untitled = openArticle(article("42", ""));
    const std::size_t sends = sdk::QQApi::shared().sends().size();
    ASSERT_TRUE(driver->tap(driver->findByTag(NewsDetailViewController::kQQTag)));
    EXPECT_TRUE(driver->findByText("分享失败"));
    EXPECT_EQ(sdk::QQApi::shared().sends().size(), sends);
}

}  // namespace
}  // namespace lumesca
