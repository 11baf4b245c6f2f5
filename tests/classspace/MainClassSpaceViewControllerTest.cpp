#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClassFeedFixture.h"
#include "api/HttpConnctionManager.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/ClassSpacePostScreenEntry.h"
#include "classspace/ClassSpaceThemes.h"
#include "classspace/CommentView.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "classspace/MainClassSpaceViewController.h"
#include "foundation/AccountScope.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/img/Bitmap.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RecordingTransport.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "widgets/RemoteImageView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// Every screen the feed opens by class name, standing in for the post composers and the post page.
class ClassFeedScreenStandIn : public ui::ViewController, public ClassSpacePostScreenEntry {
  public:
    // The name differs from the voice composer's entry below only in `bSyc` against `bSync`, so
    // the recorded word is what tells the two apart. A notice for class 5001 is recorded as "text
    // 5001 notice".
    void initWithClassId_bSycNotice(const std::string& classId, bool notice) override {
        calls.push_back("text " + classId + (notice ? " notice" : ""));
        // The theme is read once, at opening, so `offeredTheme` keeps what was on offer at that
        // moment even if another theme arrives later. A class without a theme gives "/".
        const auto theme = ClassSpaceThemes::shared().themeOf(classId);
        offeredTheme = theme ? theme->title + "/" + theme->content : "/";
    }
    void initWithClassId_bSyncNotice(const std::string& classId, bool notice) override {
        calls.push_back("voice " + classId + (notice ? " notice" : ""));
    }
    void initWithClassId(const std::string& classId) override { calls.push_back("picture " + classId); }
    void setBSynAlbum(bool on) override { calls.push_back(on ? "album on" : "album off"); }
    void setBSynNotice(bool on) override { calls.push_back(on ? "notice on" : "notice off"); }
    void initWithDynamic_withClassId(std::shared_ptr<CSDynamicItem> post, const std::string& classId) override {
        calls.push_back("detail " + post->strId + " " + classId);
        // Moved only after `strId` has been read on the line above. The pointer itself is kept so
        // that a test can compare it with the feed's own record, not just with an equal copy.
        shownPost = std::move(post);
    }
    std::vector<std::string> calls;
    std::shared_ptr<CSDynamicItem> shownPost;
    // The theme the text composer would offer for its class: title and text.
    std::string offeredTheme;
};

// An absent theme comes back as an empty string, so a wait can poll this before the theme has
// arrived without touching an empty optional.
std::string themeTitleOf(const std::string& classId) {
    const auto theme = ClassSpaceThemes::shared().themeOf(classId);
    return theme ? theme->title : std::string();
}

class MainClassSpaceViewControllerTest : public test::ClassFeedFixture {
  protected:
    void SetUp() override {
        ClassFeedFixture::SetUp();
        // The names are string literals, so each factory can keep the bare pointer. The factories
        // also capture `this` and append to `made`, which ties them to the life of the test
        // object.
        for (const char* name : {"AddTextTopicViewController", "AddPictureTopicViewController",
                                 "AddVoiceViewController", "TopicDetailViewController"}) {
            registrations.push_back(std::make_unique<test::ScopedClassRegistration>(name, [this, name] {
                auto screen = ui::make<ClassFeedScreenStandIn>();
                screen->setTitle(name);
                made.push_back(screen);
                return screen;
            }));
        }
        // The manager is one shared instance for the whole process, so input left in it by one
        // test would otherwise carry over into the next.
        InputContentInChatViewManger::sharedInstance().clearInputConten();
    }
    // Runs in the reverse order of SetUp. The factories go first because they write to `made`,
    // then the screens, and the base takes down its servers and navigation last.
    void TearDown() override {
        registrations.clear();
        made.clear();
        ClassFeedFixture::TearDown();
    }

    // The feed opened on tab 0 with its first page of 25 posts shown, and done with its opening: it asks for
    // the first page twice (as it appears and as its refresh control starts), and either may come last.
    std::shared_ptr<MainClassSpaceViewController> openWithFirstPage() {
        answer("getClassSpaceListnew", pageJson(1, 25));
        auto feed = openFeed(0);
        // EXPECT rather than ASSERT here and in the next helper: both return a value, and a gtest
        // ASSERT can only be used in a function returning void. After a failure the caller still
        // gets its object and carries on.
        EXPECT_TRUE(waitUntil([&] { return feed->posts().size() == 25; }));
        // The 25 posts may have come from the first of the two replies. Without this wait the
        // second could land in the middle of a test and replace the posts or cells it is holding.
        EXPECT_TRUE(waitForEveryReply());
        return feed;
    }
    // "写得好" sent from the comment bar of the feed's second post, its answer held by `gate`.
    std::shared_ptr<CommentView> sendHeldComment(const MainClassSpaceViewController& feed,
                                                 const std::shared_ptr<test::ReplyGate>& gate) {
        // The handler takes the gate by value and so shares its ownership with the test. Every
        // later comment gets the same gate until a test installs another handler.
        servers.gateway.onCommand("senddynamicmsg", [gate](const test::ServerCall&) {
            auto reply = test::ServerReply::encrypted({{"ret", "0"}});
            reply.gate = gate;
            return reply;
        });
        const auto row =
            std::dynamic_pointer_cast<MainClassSpaceTableViewCell>(feed.tableView()->cellForRow({0, 1}));
        EXPECT_TRUE(row && driver->tap(row->commentButton));
        driver->advance(0.5);
        const auto& bar = feed.commentV();
        EXPECT_TRUE(driver->type(bar->comment(), "写得好"));
        EXPECT_TRUE(driver->tap(bar->btnSend()));
        // Returns only once the server has the request, so the caller starts with the comment
        // truly on its way and its reply held.
        EXPECT_TRUE(waitUntil([&] { return callsOf("senddynamicmsg") == 1; }));
        return bar;
    }
    // Looks for the text anywhere the driver can find it, not only in a tip, so the wording passed
    // in must not also appear elsewhere on the screen.
    bool tipShown(const std::string& text) const { return driver->findByText(text) != nullptr; }
    std::string topTitle() const { return navigation->topViewController()->title(); }

    std::vector<std::unique_ptr<test::ScopedClassRegistration>> registrations;
    std::vector<std::shared_ptr<ClassFeedScreenStandIn>> made;
};

TEST_F(MainClassSpaceViewControllerTest, OpeningTabZeroMarksNewsSeenAndAsksForHeaderThemeAndFirstPage) {
    answer("getTheme", {{"ret", "0"}, {"theme_title", "读书月"}, {"theme_content", "每天读书"}});
    auto feed = openFeed(0);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->title(), "三年二班");
    // Marking news seen takes two getNewNotice requests, hence at least 2. The first page is
    // counted with `>=` as well because the opening asks for it more than once.
    ASSERT_TRUE(waitUntil([&] {
        return callsOf("getNewNotice") >= 2 && callsOf("getbackground") == 1 && callsOf("getTheme") == 1 &&
               callsOf("getClassSpaceListnew") >= 1;
    }));
    // Both kinds are marked seen; the two requests race, so the server may take them in either order.
    std::vector<std::string> markedKinds;
    for (const auto& notice : callsNamed("getNewNotice")) {
        // The field holds JSON text with a `last_notice` list of its own inside. With exceptions
        // turned off, bad text gives a discarded value, for which `contains` is false, so such a
        // request is skipped just like one that marks nothing.
        const auto marked = nlohmann::json::parse(notice.field("last_notice").value_or("{}"), nullptr, false);
        if (marked.contains("last_notice") && !marked["last_notice"].empty()) {
            markedKinds.push_back(marked["last_notice"][0].value("type", ""));
        }
    }
    std::sort(markedKinds.begin(), markedKinds.end());
    EXPECT_EQ(markedKinds, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(callsNamed("getbackground")[0].field("clazz_id"), kClassId);
    const auto page = callsNamed("getClassSpaceListnew")[0];
    EXPECT_EQ(page.field("clazz_id"), kClassId);
    // "0" asks for the list from its start. A pull-up sends the id of the last post shown instead.
    EXPECT_EQ(page.field("dynamic_id"), "0");
    EXPECT_EQ(page.field("type"), "0");
    EXPECT_EQ(page.field("page_size"), "25");
    // The earlier wait only shows that the server received getTheme. The reply still has to be
    // decoded and stored, so the stored theme needs a wait of its own.
    ASSERT_TRUE(waitUntil([] { return themeTitleOf(kClassId) == "读书月"; }));
    EXPECT_EQ(ClassSpaceThemes::shared().themeOf(kClassId)->content, "每天读书");
    EXPECT_EQ(feed->heightForHeader(*feed->tableView(), 0), 195);
    const auto header = feed->viewForHeader(*feed->tableView(), 0);
    ASSERT_TRUE(header);
    // Gathers every selected button rather than looking for one, so the comparison also fails if
    // two tabs are selected at once or none is.
    std::vector<std::string> selectedTabs;
    for (const auto& view : header->subviews()) {
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->isSelected()) {
            selectedTabs.push_back(button->title(ui::ControlState::Normal).value_or(""));
        }
    }
    EXPECT_EQ(selectedTabs, (std::vector<std::string>{"班级动态"}));
}

TEST_F(MainClassSpaceViewControllerTest, ARefusedThemeLeavesTheClassesThemeAlone) {
    // The class starts with a known theme, and the refusal below carries a title of its own. Had
    // the reply been stored despite its code, the title would read "新" instead of "旧".
    ClassSpaceThemes::shared().keep(kClassId, {"旧", "旧主题"});
    answer("getTheme", {{"ret", "-1"}, {"theme_title", "新"}});
    auto feed = openFeed(2);
    ASSERT_TRUE(waitUntil([&] { return callsOf("getTheme") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !feed->posts().empty() || callsOf("getClassSpaceListnew") >= 1; }));
    EXPECT_EQ(themeTitleOf(kClassId), "旧");
    // The tab number goes out as the type: opening tab 0 sends "0", tab 2 sends "2".
    EXPECT_EQ(callsNamed("getClassSpaceListnew")[0].field("type"), "2");
}

// A theme answered after the teacher left its class is not offered in the class she is in, only in its own.
TEST_F(MainClassSpaceViewControllerTest, AThemeAnsweredLateIsOfferedOnlyInItsOwnClass) {
    auto gate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("getTheme", [gate](const test::ServerCall& call) {
        const bool first = call.field("clazz_id") == kClassId;
        auto reply = test::ServerReply::encrypted({{"ret", "0"},
                                                   {"theme_title", first ? "一班主题" : "二班主题"},
                                                   {"theme_content", first ? "一班" : "二班"}});
        // Only the first class's answer is held. The second class gets its theme at once, so the
        // two replies arrive in the opposite order to their requests.
        if (first) {
            reply.gate = gate;
        }
        return reply;
    });
    // Opens the text composer from the feed's menu, which must therefore be the top screen, and
    // pops it again so that the feed is back on top for the next step. The composer noted its
    // theme when it was opened, so popping it loses nothing.
    const auto composeText = [&](MainClassSpaceViewController& feed) {
        feed.press_index(0);
        const auto composer = made.back();
        navigation->popViewController(false);
        driver->runPending();
        return composer->offeredTheme;
    };
    const auto left = openFeed(0);
    ASSERT_TRUE(waitUntil([&] { return callsOf("getTheme") == 1; }));
    // The feed leaves the stack while its theme is still out. `left` keeps the object alive, so it
    // can be pushed again further down.
    navigation->popViewController(false);
    const auto other = openFeed(0, "5002");
    ASSERT_TRUE(waitUntil([] { return themeTitleOf("5002") == "二班主题"; }));
    // Opened only after class 5002 has its theme. A theme kept in one place for all classes would
    // now be overwritten by the late one, and the composer would offer "一班主题" in the wrong class.
    gate->open();
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(composeText(*other), "二班主题/二班");

    navigation->popViewController(false);
    navigation->pushViewController(left, false);
    driver->runPending();
    EXPECT_EQ(composeText(*left), "一班主题/一班");
}

// A second tap on the comment bar's button while its comment is out posts nothing more.
TEST_F(MainClassSpaceViewControllerTest, ACommentIsSentOnceWhateverTheTapsWhileItIsOut) {
    auto feed = openWithFirstPage();
    auto gate = std::make_shared<test::ReplyGate>();
    const auto bar = sendHeldComment(*feed, gate);
    EXPECT_FALSE(bar->btnSend()->isEnabled());
    driver->tap(bar->btnSend());
    // Calls the feed directly, past the disabled button. This shows that the feed itself refuses a
    // second send while one is out, and does not rely on the button alone.
    feed->EndComment_withText(*bar, "写得好");
    gate->open();
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(callsOf("senddynamicmsg"), 1u);
    // Gives the bar time to finish closing before its hidden state is read.
    driver->advance(0.5);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(bar->btnSend()->isEnabled()) << "the next comment can be sent";
}

// The account leaves while a comment is out: its reply is dropped, and the bar is not left dead by it.
TEST_F(MainClassSpaceViewControllerTest, ACommentWhoseReplyIsDroppedLeavesTheBarReadyToSend) {
    auto feed = openWithFirstPage();
    auto gate = std::make_shared<test::ReplyGate>();
    const auto bar = sendHeldComment(*feed, gate);
    EXPECT_FALSE(bar->btnSend()->isEnabled());

    // The account ends and another login begins while the reply is still held, so by the time the
    // gate opens the reply belongs to a session that is over.
    AccountScope::end();
    logInAs("1");
    gate->open();
    ASSERT_TRUE(waitForEveryReply());
    ASSERT_TRUE(waitUntil([&] { return bar->btnSend()->isEnabled(); }))
        << "the dropped reply freed the button";
    servers.gateway.onCommand("senddynamicmsg", [](const test::ServerCall&) {
        return test::ServerReply::encrypted({{"ret", "0"}});
    });
    // The count below is 2 because it includes the comment whose reply was dropped. The direct
    // call shows that the feed's own guard against double sending has been lifted too, not just
    // the button enabled.
    feed->EndComment_withText(*bar, "写得好");
    ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicmsg") == 2; })) << "the next comment goes out";
}

TEST_F(MainClassSpaceViewControllerTest, APullUpSendsTheLastPostIdAndAppends) {
    auto feed = openWithFirstPage();
    answer("getClassSpaceListnew", pageJson(26, 3));
    // `false` asks for the page after the last post, `true` for the first page again. Here 25
    // posts plus 3 make 28, and the post at index 25 is the first appended one, with id 26.
    feed->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return feed->posts().size() == 28; }));
    EXPECT_EQ(callsNamed("getClassSpaceListnew").back().field("dynamic_id"), "25");
    EXPECT_EQ(feed->posts()[25]->strId, "26");
    EXPECT_EQ(feed->tableView()->numberOfRows(0), 28);

    // The same reply without a list serves both calls. To the pull-up it means nothing to append,
    // to the first page it means the class has no posts, so only the reload can account for the
    // emptied list.
    answer("getClassSpaceListnew", {{"ret", "0"}});
    feed->requestData(false);
    feed->requestData(true);
    ASSERT_TRUE(waitUntil([&] { return feed->posts().empty(); })) << "a first page without a list empties it";
}

TEST_F(MainClassSpaceViewControllerTest, APullUpReplyArrivingAfterAReloadChangesNothing) {
    auto feed = openWithFirstPage();
    auto transport = std::make_shared<net::RecordingTransport>();
    auto encrypted = [](const nlohmann::json& reply) {
        net::HttpResponse response;
        response.status = 200;
        response.headers.set("Content-Type", "application/json;charset=UTF-8");
        response.body = test::encryptReply(reply.dump());
        return response;
    };
    // Sorts requests by their raw body. Anything but a list request is refused with a recognisable
    // tip, the pull-up (`dynamic_id=25`) is held by returning no response, and the reload gets
    // posts 100 to 124 at once.
    transport->setHandler([&](const net::HttpRequest& request) -> std::optional<net::HttpResponse> {
        if (request.body.find("getClassSpaceListnew") == std::string::npos) {
            return encrypted({{"ret", "-1"}, {"msg", "赞过了"}});
        }
        if (request.body.find("dynamic_id=25") != std::string::npos) {
            return std::nullopt;  // the pull-up waits
        }
        return encrypted(pageJson(100, 25));
    });
    // Swapped in only after the opening has settled, so the first page comes from the fixture's
    // server and this transport sees just the requests made below.
    HttpConnctionManager::useTransportForTesting(transport);

    feed->requestData(false);
    // Makes sure the pull-up is really waiting before the reload starts; otherwise the late
    // arrival this test is about would not take place.
    ASSERT_EQ(transport->heldCount(), 1u);
    feed->requestData(true);
    ASSERT_TRUE(waitUntil([&] { return feed->posts().front()->strId == "100"; }));
    // The late page would add posts 26 to 50 behind the reloaded ones. Had it been accepted, the
    // feed would hold 50 posts ending in "50" instead of 25 ending in "124".
    ASSERT_TRUE(transport->answerHeld(encrypted(pageJson(26, 25))));
    // Replies are decoded one at a time, in order: once the praise refusal behind it shows, the late page
    // has been handled.
    feed->praiseTalkWith_andisLove(0, true);
    ASSERT_TRUE(waitUntil([&] { return tipShown("赞过了"); }));
    ASSERT_EQ(feed->posts().size(), 25u);
    EXPECT_EQ(feed->posts().front()->strId, "100");
    EXPECT_EQ(feed->posts().back()->strId, "124");
}

TEST_F(MainClassSpaceViewControllerTest, ARepeatedHeightRequestLaysNothingOutUntilTheRowsAreRedrawn) {
    auto feed = openWithFirstPage();
    auto& table = *feed->tableView();
    // The first request makes sure the height is cached. The counter is read only afterwards, so
    // the second request has to leave it unchanged.
    feed->heightForRow(table, {0, 3});
    const auto measured = feed->rowsMeasured();
    const auto height = feed->heightForRow(table, {0, 3});
    EXPECT_EQ(feed->rowsMeasured(), measured);
    // Used here for the redraw it causes. The height must come out the same, while the counter
    // only has to grow, since a redraw may measure other rows as well.
    feed->hideMoreComments(feed->posts()[3]);
    EXPECT_EQ(feed->heightForRow(table, {0, 3}), height);
    EXPECT_GT(feed->rowsMeasured(), measured) << "a redraw drops the cached heights";
}

TEST_F(MainClassSpaceViewControllerTest, OnlyTheRowsOnScreenFetchTheirPictures) {
    const auto pictures = std::make_shared<net::RecordingTransport>();
    // No picture request is ever answered; the transport only records the addresses. It has to be
    // in place before the feed opens, because the first rows ask for their pictures as they
    // appear.
    pictures->setHandler([](const net::HttpRequest&) { return std::optional<net::HttpResponse>(); });
    sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(pictures));
    auto page = pageJson(1, 25);
    for (auto& post : page["list"]) {
        // Each post gets an address of its own built from its id, so a recorded request can be
        // traced back to one row.
        post["avatar"] = "avatar/" + post["dynamic_id"].get<std::string>() + ".jpg";
    }
    answer("getClassSpaceListnew", page);
    auto feed = openFeed(0);
    ASSERT_TRUE(waitUntil([&] { return feed->posts().size() == 25; }));
    ASSERT_TRUE(waitForEveryReply());

    const auto shown = feed->tableView()->indexPathsForVisibleRows();
    ASSERT_FALSE(shown.empty());
    // With all 25 rows on screen, the comparison below could not tell fetching the visible rows
    // from fetching everything.
    ASSERT_LT(shown.size(), 25u) << "a phone's screen holds a few posts";
    std::set<std::string> expected;
    for (const auto& path : shown) {
        // Ids start at 1 and rows at 0, so row 0 expects "avatar/1.jpg".
        const std::string avatar = "avatar/" + std::to_string(path.row + 1) + ".jpg";
        expected.insert(servers.gateway.url("/Tarnwell_share/" + avatar));
    }
    // A set, because the first page is loaded more than once and a row may ask for the same
    // picture again.
    std::set<std::string> fetched;
    for (const auto& request : pictures->requests()) {
        fetched.insert(request.url);
    }
    EXPECT_EQ(fetched, expected) << "heights come from the posts; rows off screen fetch nothing";
}

TEST_F(MainClassSpaceViewControllerTest, AListFailureTipsAndKeepsTheList) {
    auto feed = openWithFirstPage();
    servers.gateway.onCommand("getClassSpaceListnew", [](const test::ServerCall&) {
        return test::ServerReply::httpError(500);
    });
    // A failed request must not be taken for an empty page: a first page that is answered without
    // a list clears the posts, one that fails leaves all 25 in place.
    feed->requestData(true);
    ASSERT_TRUE(waitUntil([&] { return tipShown("请求失败"); }));
    EXPECT_EQ(feed->posts().size(), 25u);
}

TEST_F(MainClassSpaceViewControllerTest, PraiseSendsItsValueAndARefusalRestoresTheButton) {
    auto feed = openWithFirstPage();
    // The cell is looked up anew each time because a reload may put another cell in the row, and a
    // pointer kept from before it could show an outdated button.
    const auto firstRow = [&] {
        return std::dynamic_pointer_cast<MainClassSpaceTableViewCell>(feed->tableView()->cellForRow({0, 0}));
    };
    // A praise that went through reloads the first page: waits for the new posts, then lets the waiting
    // view go.
    const auto reloaded = [&](const std::shared_ptr<CSDynamicItem>& before) {
        // Compares the records themselves, since the reload brings back the same ids. `before`
        // keeps the old post alive, so a new one cannot turn up at the same address and look
        // unchanged.
        const bool landed = waitUntil([&] { return !feed->posts().empty() && feed->posts().front() != before; });
        driver->advance(1);
        return landed;
    };
    auto cell = firstRow();
    ASSERT_TRUE(cell);
    ASSERT_FALSE(cell->loveButton->isSelected());

    auto shown = feed->posts().front();
    ASSERT_TRUE(driver->tap(cell->loveButton));
    ASSERT_TRUE(reloaded(shown));
    auto praise = callsNamed("praisedynamicnew").back();
    EXPECT_EQ(praise.field("id"), "1");
    // "0" gives praise and "-1" takes it back. The second argument of `praiseTalkWith_andisLove`
    // selects between them, as the direct call below shows.
    EXPECT_EQ(praise.field("type"), "0");
    EXPECT_EQ(praise.field("clazz_id"), kClassId);
    shown = feed->posts().front();
    feed->praiseTalkWith_andisLove(0, false);
    ASSERT_TRUE(reloaded(shown));
    EXPECT_EQ(callsNamed("praisedynamicnew").back().field("type"), "-1");

    answer("praisedynamicnew", {{"ret", "-1"}, {"msg", "操作太频繁"}});
    cell = firstRow();
    ASSERT_TRUE(driver->tap(cell->loveButton));
    // The button changes before the server has answered, which is why both a refusal and a failure
    // have to turn it back.
    EXPECT_TRUE(cell->loveButton->isSelected()) << "the cell toggles at once";
    ASSERT_TRUE(waitUntil([&] { return tipShown("操作太频繁"); }));
    EXPECT_FALSE(firstRow()->loveButton->isSelected()) << "a refused praise puts the button back";
    driver->advance(1);

    servers.gateway.onCommand("praisedynamicnew",
                              [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    cell = firstRow();
    ASSERT_TRUE(driver->tap(cell->loveButton));
    EXPECT_TRUE(cell->loveButton->isSelected());
    // The fourth request counts two accepted ones, one refused and this failed one. Waiting for
    // the count as well makes sure the button was reset by this reply.
    ASSERT_TRUE(waitUntil([&] { return callsOf("praisedynamicnew") == 4 && !firstRow()->loveButton->isSelected(); }))
        << "a failed praise puts the button back too";

    // A praise the server took, then a reload that fails: that is not the praise's failure.
    answer("praisedynamicnew", {{"ret", "0"}});
    servers.gateway.onCommand("getClassSpaceListnew",
                              [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    const auto pages = callsOf("getClassSpaceListnew");
    ASSERT_TRUE(driver->tap(firstRow()->loveButton));
    // The reload is asked for only once the praise has gone through, so a further page request
    // proves the server's answer was accepted before the reload failed.
    ASSERT_TRUE(waitUntil([&] { return callsOf("getClassSpaceListnew") > pages; }));
    ASSERT_TRUE(waitForEveryReply());
    driver->runPending();
    EXPECT_FALSE(tipShown("请求失败")) << "the server took the praise";
}

// The bar covers the menu's area, from the navigation bar down to the screen's bottom (the feed is pushed over
// the tab root: no tab bar stands below it), so its input row rests at the bottom with no feed beneath it.
TEST_F(MainClassSpaceViewControllerTest, TheCommentBarOpensAtTheScreensBottom) {
    auto feed = openWithFirstPage();
    const auto& bar = feed->commentV();
    // The bar starts below the navigation bar at 64 and is 603 high, and 64 + 603 = 667 is the
    // bottom of the screen.
    EXPECT_EQ(bar->frame(), (ui::Rect{0, 64, 375, 603}));
    EXPECT_EQ(bar->frame(), feed->maskV()->frame());
    feed->openCommentBar(2, true, std::nullopt);
    driver->advance(0.5);
    // The input row's frame is relative to the views around it, so it is converted before being
    // compared with the screen's 667.
    const ui::Rect input = bar->inputBk()->convertRect(bar->inputBk()->bounds(), nullptr);
    EXPECT_EQ(input.maxY(), 667);
}

TEST_F(MainClassSpaceViewControllerTest, CommentsAndRepliesSendTheirFieldsAndAFailureKeepsTheBar) {
    auto feed = openWithFirstPage();
    const auto& bar = feed->commentV();
    const auto pagesBefore = callsOf("getClassSpaceListnew");
    feed->openCommentBar(2, true, std::nullopt);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->btnSend()->title(ui::ControlState::Normal), "评论");
    EXPECT_EQ(bar->placeholder()->text(), "我也说一句");
    // The spaces around the text are dropped before sending: "  好文章 " goes out as "好文章".
    feed->EndComment_withText(*bar, "  好文章 ");
    ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicmsg") == 1; }));
    auto sent = callsNamed("senddynamicmsg").back();
    // Row 2 holds post 3. A comment on a post sends the post's id, no user id and type "4"; a
    // reply, further down, sends the id and user of the comment it answers and type "5".
    EXPECT_EQ(sent.field("id"), "3");
    EXPECT_EQ(sent.field("userid"), "");
    EXPECT_EQ(sent.field("type"), "4");
    EXPECT_EQ(sent.field("role"), "1");
    EXPECT_EQ(sent.field("content"), "好文章");
    EXPECT_EQ(sent.field("uploadimage"), "");
    EXPECT_EQ(sent.field("photo_sync"), "-1");
    EXPECT_EQ(sent.field("notice_sync"), "-1");
    // The bar closes as the feed handles the comment's reply, not as the server receives it.
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_GT(callsOf("getClassSpaceListnew"), pagesBefore)
        << "a comment that went through reloads the first page";
    driver->advance(0.5);
    EXPECT_TRUE(bar->isHidden()) << "and closes the bar";

    // The new login changes the `role` field of the next send from "1" to "3".
    logInAs("3");
    CSCommentItem replied;
    replied.strCommentId = "c9";
    replied.strUserId = "u9";
    replied.strUserName = "李妈妈";
    answer("senddynamicmsg", {{"ret", "-1"}, {"desc", "内容违规"}});
    feed->openCommentBar(2, false, replied);
    EXPECT_EQ(bar->placeholder()->text(), "回复李妈妈:");
    EXPECT_EQ(bar->btnSend()->title(ui::ControlState::Normal), "回复");
    // The text is passed to the feed as an argument, so the input field has to be filled
    // separately for the later check that a refusal leaves it alone.
    bar->comment()->setText("谢谢");
    feed->EndComment_withText(*bar, "谢谢");
    // A refusal shows the server's `desc` behind a plain comma. A failed request has no `desc` and
    // shows a fixed sentence with a full-width comma, so the two texts must be matched exactly as
    // written.
    ASSERT_TRUE(waitUntil([&] { return tipShown("回复失败,内容违规"); }));
    sent = callsNamed("senddynamicmsg").back();
    EXPECT_EQ(sent.field("id"), "c9");
    EXPECT_EQ(sent.field("userid"), "u9");
    EXPECT_EQ(sent.field("type"), "5");
    EXPECT_EQ(sent.field("role"), "3");
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->comment()->text(), "谢谢") << "the bar keeps its text after a refusal";

    servers.gateway.onCommand("senddynamicmsg",
                              [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    feed->openCommentBar(2, true, std::nullopt);
    feed->EndComment_withText(*bar, "再试");
    ASSERT_TRUE(waitUntil([&] { return tipShown("评论失败，请稍后再试。"); }));
    EXPECT_FALSE(bar->isHidden());
}

// The server took a comment and a reply to another parent's comment: both show on their post at once and stay
// whatever the reload after them does, lost or answered from before them; a reload that carries them shows
// each once. A lost reload is not the comment's failure: no tip says so.
TEST_F(MainClassSpaceViewControllerTest, WhatTheServerTookFromTheCommentBarStaysWhateverTheReloadAfterItDoes) {
    const nlohmann::json theirs{{"c_id", "c1"}, {"user_id", "1002"}, {"user_name", "李妈妈"}, {"content", "很好"}};
    // Puts the comments on post 2, the one in row 1, and keeps `commentnum` in step with the list.
    const auto pageWith = [](const nlohmann::json& comments) {
        auto page = pageJson(1, 3);
        page["list"][1]["commentnum"] = comments.size();
        page["list"][1]["commentlist"] = comments;
        return page;
    };
    const auto before = pageWith(nlohmann::json::array({theirs}));
    auto answered = theirs;
    // A reply sits inside the comment it answers: `oc_id` and `ouser_id` name that comment and its
    // writer, `c_id` and `user_id` the reply and its own writer.
    answered["ocommentlist"] = nlohmann::json::array(
        {{{"oc_id", "c1"}, {"ouser_id", "1002"}, {"ouser_name", "李妈妈"}, {"c_id", "c78"}, {"user_id", "1001"},
          {"user_name", "王老师"}, {"content", "谢谢"}}});
    // c77 and c78 are the ids the server hands out for the two sends below. The reload therefore
    // brings back the very entries the feed has already added by itself, and each must still show
    // once.
    const auto after = pageWith(nlohmann::json::array(
        {answered, {{"c_id", "c77"}, {"user_id", "1001"}, {"user_name", "王老师"}, {"content", "写得好"}}}));
    const struct {
        const char* name;
        std::optional<nlohmann::json> reload;  // none: the reload is lost
    } cases[] = {{"the reload is lost", std::nullopt},
                 {"the reload answers from before them", before},
                 {"the reload carries them", after}};
    for (const auto& reload : cases) {
        SCOPED_TRACE(reload.name);
        // Every case starts from the same page, which also replaces the script left by the case
        // before it.
        answer("getClassSpaceListnew", before);
        auto feed = openFeed(0);
        ASSERT_TRUE(waitUntil([&] { return feed->posts().size() == 3; }));
        ASSERT_TRUE(waitForEveryReply());
        // The reload's answer is set only after the opening has settled. Set any earlier, the
        // opening's second page request could use it up.
        if (reload.reload) {
            answer("getClassSpaceListnew", *reload.reload);
        } else {
            servers.gateway.onCommand("getClassSpaceListnew",
                                      [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
        }
        const auto& bar = feed->commentV();
        // Returns void, as the ASSERT macros inside require. One that fails leaves only this
        // lambda, not the test.
        const auto send = [&](const std::string& text, const std::string& id) {
            answer("senddynamicmsg", {{"ret", "0"}, {"comment_id", id}});
            const auto pages = callsOf("getClassSpaceListnew");
            driver->advance(0.5);
            ASSERT_TRUE(driver->type(bar->comment(), text));
            ASSERT_TRUE(driver->tap(bar->btnSend()));
            ASSERT_TRUE(waitUntil([&] { return callsOf("getClassSpaceListnew") > pages; }));
            ASSERT_TRUE(waitForEveryReply());
            driver->runPending();
            for (const char* failed : {"请求失败", "评论失败，请稍后再试。", "回复失败，请稍后再试。"}) {
                EXPECT_FALSE(tipShown(failed)) << "the server took " << text << "; no tip says it failed";
            }
            // Lets the bar finish closing, so that the next send starts from a bar that has been
            // opened again.
            driver->advance(1.5);
        };
        const auto row = std::dynamic_pointer_cast<MainClassSpaceTableViewCell>(feed->tableView()->cellForRow({0, 1}));
        ASSERT_TRUE(row && driver->tap(row->commentButton));
        send("写得好", "c77");
        // Answers the comment written by the other parent, c1, which is still first in the list
        // after c77 has been added behind it.
        feed->openCommentBar(1, false, feed->posts()[1]->arrCommentList.at(0));
        send("谢谢", "c78");

        const auto& post = *feed->posts()[1];
        ASSERT_EQ(post.strId, "2");
        std::vector<std::string> comments;
        for (const auto& comment : post.arrCommentList) {
            comments.push_back(comment.strCommentId + " " + comment.strContent);
        }
        EXPECT_EQ(comments, (std::vector<std::string>{"c1 很好", "c77 写得好"}));
        // The reply is not counted: two comments and one reply give 2. All three cases must end in
        // this same state, whatever the reload did.
        EXPECT_EQ(post.iCommentNum, 2);
        EXPECT_EQ(post.shownCommentCount(), 2u) << "both show in the row";
        ASSERT_EQ(post.arrCommentList[0].arrOCommentList.size(), 1u);
        const auto& reply = post.arrCommentList[0].arrOCommentList[0];
        EXPECT_EQ(reply.strReplyContent, "谢谢");
        EXPECT_EQ(reply.strReplyUserId, "1001");
        EXPECT_EQ(reply.strOUserName, "李妈妈");
        EXPECT_TRUE(bar->isHidden());
        // Takes this feed off the stack so that the next case opens its own from the same starting
        // point.
        navigation->popViewController(false);
        driver->runPending();
    }
}

TEST_F(MainClassSpaceViewControllerTest, ACommentGoesToItsPostWhenAReloadShiftsTheRowsUnderTheOpenBar) {
    auto feed = openWithFirstPage();
    // The praise's reload is slow and brings a new post on top, which moves every post one row down.
    auto reloaded = pageJson(1, 24);
    // The page now reads 26, 1, 2 and so on up to 24, which is again 25 posts. Post 12 moves from
    // row 11 to row 12, and row 11 then holds post 11.
    reloaded["list"].insert(reloaded["list"].begin(), postJson("26"));
    auto gate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("getClassSpaceListnew", [reloaded, gate](const test::ServerCall&) {
        auto reply = test::ServerReply::encrypted(reloaded);
        reply.gate = gate;
        return reply;
    });
    const auto pagesBefore = callsOf("getClassSpaceListnew");
    // Scrolls the row into view first, because a row that is off screen may have no cell to tap.
    const auto row = [&](int number) {
        const auto& table = feed->tableView();
        table->scrollToRow({0, number}, ui::TableViewScrollPosition::Top, false);
        return std::dynamic_pointer_cast<MainClassSpaceTableViewCell>(table->cellForRow({0, number}));
    };
    ASSERT_TRUE(driver->tap(row(0)->loveButton));
    ASSERT_TRUE(waitUntil([&] { return callsOf("getClassSpaceListnew") > pagesBefore; }));

    auto commented = row(11);
    ASSERT_TRUE(commented);
    ASSERT_EQ(feed->posts()[11]->strId, "12");
    ASSERT_TRUE(driver->tap(commented->commentButton));
    driver->advance(0.5);
    // Opened only once the bar is up, so the rows shift between choosing the post and sending the
    // comment.
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return feed->posts().front()->strId == "26"; }));
    const auto& bar = feed->commentV();
    ASSERT_FALSE(bar->isHidden());
    ASSERT_TRUE(driver->type(bar->comment(), "写得好"));
    ASSERT_TRUE(driver->tap(bar->btnSend()));
    ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicmsg") == 1; }));
    const auto sent = callsNamed("senddynamicmsg").back();
    // Had the feed remembered the row instead of the post, it would send "11" here, the post now
    // on row 11.
    EXPECT_EQ(sent.field("id"), "12") << "the post the bar was opened for, now on row 12";
    EXPECT_EQ(sent.field("content"), "写得好");
    ASSERT_TRUE(waitForEveryReply());
}

TEST_F(MainClassSpaceViewControllerTest, AnEmptyCommentIsNotSent) {
    auto feed = openWithFirstPage();
    feed->openCommentBar(0, true, std::nullopt);
    // Spaces and line breaks alone count as empty once they are trimmed, so the text is turned
    // down before any request is made.
    feed->EndComment_withText(*feed->commentV(), " \n ");
    EXPECT_TRUE(tipShown("输入不能为空"));
    driver->advance(3);
    EXPECT_FALSE(tipShown("输入不能为空")) << "the tip lasts a second";
    EXPECT_EQ(callsOf("senddynamicmsg"), 0u);
    EXPECT_FALSE(feed->commentV()->isHidden());
}

// The server answers the picture and its change without a code; only a code saying refused keeps what shows.
TEST_F(MainClassSpaceViewControllerTest, TheHeaderPictureShowsWhatTheServerDidNotRefuse) {
    // The refused reply still carries a path, so the default picture can only show because the
    // feed obeyed the code.
    answer("getbackground", {{"ret", "-1"}, {"backgroud", "bg/x.jpg"}});
    auto refused = openFeed(0);
    ASSERT_TRUE(waitUntil([&] {
        const auto& shown = refused->picAds()->image();
        return shown && shown->name() == "logo_about_us_image";
    })) << "a refused reply shows the default picture";
    EXPECT_FALSE(refused->picAds()->imageURL());

    answer("getbackground", {{"backgroud", "bg/x.jpg"}});
    auto accepted = openFeed(0);
    ASSERT_TRUE(waitUntil([&] { return accepted->picAds()->imageURL().has_value(); }));
    // The reply gives a relative path, which the feed completes with the server's address and
    // share folder.
    EXPECT_EQ(accepted->picAds()->imageURL()->absoluteString(), servers.gateway.url("/Tarnwell_share/bg/x.jpg"));

    img::Bitmap picture(4, 4);
    answer("changebackground", {{"ret", "-1"}, {"desc", "图片太大"}});
    // Kept as a pointer, so the checks below ask whether the very same image object is still
    // shown.
    const auto before = accepted->picAds()->image();
    accepted->uploadHeaderPicture(picture);
    ASSERT_TRUE(waitUntil([&] { return tipShown("图片太大"); }));
    EXPECT_EQ(accepted->picAds()->image(), before) << "a refused upload keeps the picture";
    const auto upload = servers.gateway.lastCall("changebackground");
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->field("clazz_id"), kClassId);

    // A reply without `ret` counts as accepted, here as for the background above, so the picture
    // has to change.
    answer("changebackground", {{"path", "bg/y.jpg"}});
    accepted->uploadHeaderPicture(picture);
    ASSERT_TRUE(waitUntil([&] { return accepted->picAds()->image() != before; }));
}

TEST_F(MainClassSpaceViewControllerTest, TabsAndTheMenuOpenTheRegisteredScreensWithTheirFlags) {
    auto feed = openWithFirstPage();
    feed->OnSwitchButtonPress(0);
    EXPECT_EQ(navigation->topViewController(), feed) << "the current tab does nothing";
    feed->showMenu();
    EXPECT_TRUE(feed->isMenuOpen());
    // The menu entries are 0 for text, 1 for pictures and 2 for voice. Choosing one also closes
    // the menu.
    feed->press_index(1);
    EXPECT_FALSE(feed->isMenuOpen());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.back()->calls, (std::vector<std::string>{"picture 5001"}));

    navigation->popToViewController(feed, false);
    // Another tab opens as a new screen of the same controller on top of this one, so `feed`
    // remains on the stack and can be popped back to.
    feed->OnSwitchButtonPress(2);
    auto notices = std::dynamic_pointer_cast<MainClassSpaceViewController>(navigation->topViewController());
    ASSERT_TRUE(notices);
    EXPECT_EQ(notices->title(), "班级公告");
    notices->press_index(0);
    EXPECT_EQ(made.back()->calls, (std::vector<std::string>{"text 5001 notice"}));
    navigation->popToViewController(notices, false);
    notices->press_index(1);
    // The picture composer takes no notice flag when it is set up, so the flag follows as a second
    // call. The text and voice composers get theirs within the first.
    EXPECT_EQ(made.back()->calls, (std::vector<std::string>{"picture 5001", "notice on"}));
    navigation->popToViewController(notices, false);
    notices->press_index(2);
    EXPECT_EQ(made.back()->calls, (std::vector<std::string>{"voice 5001 notice"}));

    navigation->popToViewController(feed, false);
    feed->OnSwitchButtonPress(1);
    auto album = std::dynamic_pointer_cast<MainClassSpaceViewController>(navigation->topViewController());
    ASSERT_TRUE(album);
    EXPECT_EQ(album->title(), "班级相册");
    album->showMenu();
    EXPECT_FALSE(album->isMenuOpen()) << "the album's button opens the photo composer at once";
    EXPECT_EQ(made.back()->calls, (std::vector<std::string>{"picture 5001", "album on"}));

    navigation->popToViewController(feed, false);
    driver->runPending();
    // The feed has been covered and uncovered again, which may have it load its page anew, so the
    // posts are awaited before a row is tapped.
    ASSERT_TRUE(waitUntil([&] { return feed->posts().size() == 25; }));
    feed->tableView()->tapRow({0, 4});
    EXPECT_EQ(made.back()->calls, (std::vector<std::string>{"detail 5 5001"}));
    EXPECT_EQ(made.back()->shownPost, feed->posts()[4]) << "the post page gets the feed's own record";
}

TEST_F(MainClassSpaceViewControllerTest, TheMenuSlidesUnderTheBarAndAColumnOutsideTheEntriesOnlyClosesIt) {
    auto feed = openWithFirstPage();
    const auto& mask = feed->maskV();
    const auto& menu = feed->menuV();
    ASSERT_TRUE(mask && menu);
    EXPECT_TRUE(mask->isHidden());
    // The menu waits 75 points above its open position at y 0, out of sight until it slides down.
    EXPECT_EQ(menu->frame().y(), -75);
    const auto button = feed->menuButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->image(ui::ControlState::Normal)->name(), "add_new_topic");
    EXPECT_EQ(button->accessibilityLabel(), "发表")
        << "a picture button with no word is read out by its name";

    ASSERT_TRUE(driver->tap(button));
    EXPECT_FALSE(mask->isHidden());
    EXPECT_FALSE(button->isEnabled()) << "the button ignores taps while the menu slides";
    driver->advance(0.5);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(menu->frame().y(), 0);

    const double width = menu->frame().width();
    // The touch begins one point inside the right edge and lifts 40 points beyond it. The column
    // worked out from there matches no entry, so the menu must close without opening a screen.
    menu->touchDown({width - 1, 30});
    menu->touchUp({width + 40, 30});
    driver->advance(0.5);
    EXPECT_TRUE(made.empty()) << "a column past the entries opens nothing";
    EXPECT_FALSE(feed->isMenuOpen());
    EXPECT_TRUE(mask->isHidden());
    EXPECT_EQ(menu->frame().y(), -75);
    EXPECT_FALSE(button->isSelected());

    ASSERT_TRUE(driver->tap(button));
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(mask->subviews().front()));
    driver->advance(0.5);
    EXPECT_TRUE(mask->isHidden()) << "a touch on the dimming layer closes the menu";
    EXPECT_FALSE(feed->isMenuOpen());
}

TEST_F(MainClassSpaceViewControllerTest, TheBarButtonsWordOrPictureSitsOnTheTitleLine) {
    // One tab whose button shows a picture and one whose button shows a word, since both kinds
    // have to line up with the title. The second value only labels the trace.
    for (const auto& [tab, shows] : {std::pair{0, "the ⊕"}, std::pair{1, "发图片"}}) {
        SCOPED_TRACE(shows);
        const auto feed = openFeed(tab);
        ASSERT_TRUE(waitForEveryReply());
        const auto button = feed->menuButton();
        ASSERT_TRUE(button && !button->isHidden());
        const auto title = driver->findByText(feed->title());
        ASSERT_TRUE(title);
        EXPECT_EQ(button->superview(), title->superview()) << "both in the bar";
        EXPECT_DOUBLE_EQ(button->frame().midY(), title->frame().midY());
        EXPECT_EQ(button->frame().width(), 51);
        // The button is 51 points wide and ends 4 before the edge, which puts its left side at 55.
        EXPECT_EQ(button->frame().maxX(), ui::Screen::main().width() - 4) << "55 points from the right edge";
        navigation->popViewController(false);
        driver->runPending();
    }
}

TEST_F(MainClassSpaceViewControllerTest, ATeacherChangesTheHeaderPictureFromTheLibrary) {
    auto feed = openWithFirstPage();
    feed->magnifyImage();
    auto sheets = ui::Alert::visibleAlerts();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->buttonTitles(), (std::vector<std::string>{"相册", "拍照", "取消"}));
    ASSERT_TRUE(sheets[0]->pressButton("相册"));
    auto picker = std::dynamic_pointer_cast<sdk::ImagePickerController>(feed->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), sdk::ImagePickerSourceType::PhotoLibrary);

    auto bitmap = std::make_shared<img::Bitmap>(8, 8);
    const auto edited = ui::Image::withBitmap(bitmap);
    // The original is 16 points wide and the edited picture 8, so the width of 8 awaited below
    // proves that the edited one was used.
    ASSERT_TRUE(picker->pick(ui::Image::withBitmap(std::make_shared<img::Bitmap>(16, 16)), edited));
    EXPECT_FALSE(feed->presentedViewController()) << "the picker goes at once";
    // The placeholder, or the class's current picture, shows until the server has taken the new one.
    ASSERT_TRUE(waitUntil([&] {
        const auto& shown = feed->picAds()->image();
        return shown && shown->hasBitmap() && shown->bitmap()->width() == 8;
    })) << "the edited picture shows";
    const auto upload = servers.gateway.lastCall("changebackground");
    ASSERT_TRUE(upload);
    const auto* part = upload->request.part("fileupload");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->fileName, "pic.jpg");
    EXPECT_EQ(part->contentType, "image/jpg");
    // A JPEG stream opens with these two bytes, so the check looks at the content itself and not
    // just at the declared type and file name.
    EXPECT_TRUE(part->content.starts_with("\xFF\xD8")) << "sent as JPEG";

    // The same feed stays open while the role changes, so the tap has to check the role at that
    // moment and not the one the feed was opened with.
    logInAs("3");
    feed->magnifyImage();
    EXPECT_TRUE(ui::Alert::visibleAlerts().empty()) << "a parent's tap does nothing";
}

TEST_F(MainClassSpaceViewControllerTest, DeletingAPostSendsItsIdWithTypeOne) {
    auto feed = openWithFirstPage();
    // A refusal keeps the post in the list, so the count of 25 below still holds. Row 3 is post 4,
    // which is the id that has to go out.
    answer("delDynamics", {{"ret", "-1"}, {"desc", "无权删除"}});
    feed->clickDeleteDelegate(3);
    ASSERT_TRUE(waitUntil([&] { return callsOf("delDynamics") == 1; }));
    EXPECT_EQ(callsNamed("delDynamics")[0].field("id"), "4");
    EXPECT_EQ(callsNamed("delDynamics")[0].field("type"), "1");
    EXPECT_EQ(feed->posts().size(), 25u);
}

TEST_F(MainClassSpaceViewControllerTest, APhotoOpensTheBrowserOnFullSizeAddresses) {
    auto feed = openWithFirstPage();
    CSDynamicItem post;
    post.iType = 2;
    // One address of each kind: the relative one gets the server's share folder in front, the
    // complete one keeps its host, and in both `_small` becomes `_big`.
    feed->onSeeCurrentImageIdBigPic_withIndex({"a_small.jpg", "http://x/b_small.jpg"}, 1, post);
    EXPECT_EQ(feed->arrBigImage(), (std::vector<std::string>{servers.gateway.url("/Tarnwell_share/a_big.jpg"),
                                                               "http://x/b_big.jpg"}));
}

}  // namespace
}  // namespace lumesca
