/*
 * Tests how pages in on-screen web views get loaded and finished when no real browser engine runs,
 * for pages given as text, pages fetched from an address and pages read from files. A test starts
 * a load on a web view, creates the page driver, and advances the clock by the check interval so
 * that the driver notices the load. Fetched pages also need real network replies from a loopback
 * server, so those tests then run the main loop until the view stops loading. One shared delegate
 * counts finishes and collects failures, which is how the tests prove that a load ends once. A
 * second fixture drives the fetching directly, with a short timeout and replies that can be held
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessPageFetches.h"
#include "app/HeadlessWebPages.h"
#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/ui/Image.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "support/LoopbackApiServer.h"
#include "support/RealTimeWait.h"
#include "support/SandboxFixture.h"
#include "support/SilentServer.h"
#include "support/UiFixture.h"

namespace {

using lumesca::app::HeadlessPageFetches;
using lumesca::app::HeadlessWebPages;
using lumesca::test::LoopbackApiServer;
using lumesca::test::LoopbackServer;
using lumesca::test::ReplyGate;
using lumesca::test::runMainLoopUntil;
using lumesca::test::ServerCall;
using lumesca::test::ServerReply;

// Totals the events of every view it is set on, so a test with two views expects the sum of their
// finishes. Tests that loop over cases reset these fields themselves.
class PageEvents : public ui::WebViewDelegate {
  public:
    void didFinishLoad(ui::WebView&) override { ++finished; }
    void didFailLoad(ui::WebView&, const std::string& error) override { failures.push_back(error); }
    int finished = 0;
    std::vector<std::string> failures;
};

ServerReply webPagesHtml(const std::string& html) {
    return ServerReply::rawText(html, "text/html;charset=UTF-8");
}

// Makes a square, single-colour picture whose size is known, so a test can recognise it again by
// its side length.
ServerReply webPagesPng(int side) {
    img::Bitmap bitmap(side, side);
    bitmap.fill(img::Pixel{0x4a, 0x90, 0xe2, 255});
    const auto bytes = img::encodePng(bitmap);
    // Built from a byte range instead of a C string, because PNG data holds zero bytes that would
    // otherwise cut the body short.
    return ServerReply::rawText(std::string(bytes->begin(), bytes->end()), "image/png");
}

class HeadlessWebPagesTest : public lumesca::test::UiFixture {
  protected:
    void TearDown() override {
        server.forgetCommands();
        UiFixture::TearDown();
    }

    // Gives each view the same frame and the same delegate. Calling it twice stacks the views, and
    // the later one covers the earlier, yet both count as shown because they are in the window.
    // The window must still be made key for the driver to act on them.
    std::shared_ptr<ui::WebView> shownWebView() {
        auto web = ui::make<ui::WebView>(ui::Rect{0, 64, 375, 300});
        web->setDelegate(events);
        window->addSubview(web);
        return web;
    }

    // Returns a copy of the first recorded call whose path matches, or nothing if the server was
    // not asked for it. The query is not part of the path: a request for "/a?x=1" is found as
    // "/a".
    std::optional<ServerCall> callTo(const std::string& path) const {
        for (const auto& call : server.calls()) {
            if (call.request.path == path) {
                return call;
            }
        }
        return std::nullopt;
    }

    // Declared first, so it stops after the clients that talk to it.
    LoopbackApiServer server{LoopbackServer::Scheme::Http};
    std::shared_ptr<net::HttpClient> client = std::make_shared<net::HttpClient>();
    sdk::ImageDownloader downloader;
    std::shared_ptr<ui::Window> window = ui::make<ui::Window>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<PageEvents> events = std::make_shared<PageEvents>();
};

// Covers both ways of giving a page as text. The third view is never added to the window, so it
// must stay loading. It also has no delegate, which is why its state is checked directly and not
// through the finish count.
TEST_F(HeadlessWebPagesTest, ShownPagesGivenAsTextFinishOnce) {
    window->makeKeyAndVisible();
    const auto html = shownWebView();
    ASSERT_TRUE(html->loadHTMLString("<p>家长会</p>"));
    const auto data = shownWebView();
    ASSERT_TRUE(data->loadData({"<p>签字</p>", "text/html", "utf-8"}, "about:blank"));
    const auto notShown = ui::make<ui::WebView>(ui::Rect{0, 0, 375, 300});
    ASSERT_TRUE(notShown->loadHTMLString("<p>未显示</p>"));

    // Created after the loads have started, and no method is called on it: being alive while the
    // clock advances is enough.
    const HeadlessWebPages pages(client, downloader);
    EXPECT_TRUE(html->isLoading()) << "a page finishes a moment after it starts, not within its load call";
    advance(HeadlessWebPages::kCheckInterval);
    EXPECT_FALSE(html->isLoading());
    EXPECT_FALSE(data->isLoading());
    EXPECT_TRUE(notShown->isLoading());
    // Four further intervals give the driver the chance to finish the same pages again. The count
    // must stay at 2, one for each shown view.
    advance(HeadlessWebPages::kCheckInterval * 4);
    EXPECT_EQ(events->finished, 2) << "each page finishes once";

    ASSERT_TRUE(html->loadHTMLString("<p>家长会改期</p>"));
    advance(HeadlessWebPages::kCheckInterval);
    EXPECT_EQ(events->finished, 3) << "a page loaded again finishes again";
}

// The view is in the window, but makeKeyAndVisible is not called. Calling the finishing step
// directly, without a driver or a clock, shows that it finds nothing to do.
TEST_F(HeadlessWebPagesTest, NothingIsFinishedWithoutAKeyWindow) {
    const auto web = ui::make<ui::WebView>(ui::Rect{0, 0, 375, 300});
    window->addSubview(web);
    ASSERT_TRUE(web->loadHTMLString("<p>家长会</p>"));
    EXPECT_EQ(HeadlessWebPages::finishTextPages(), 0);
    EXPECT_TRUE(web->isLoading());
}

// Follows a fetched page from request to layout. The relative picture "img/week.png" on a page at
// "/ucenter/appsyllabus/appKcb" has to be asked for at "/ucenter/appsyllabus/img/week.png", so the
// handlers are registered under those full paths before the load begins.
TEST_F(HeadlessWebPagesTest, APageAskedForByAddressShowsWhatItsServerSentWithItsPicturesAndFinishes) {
    constexpr int kPictureSide = 120;
    server.onPath("/ucenter/appsyllabus/appKcb", [](const ServerCall&) {
        return webPagesHtml(
            "<html><head><title>课程表</title></head><body style=\"margin:0\">"
            "<img src=\"img/week.png\"><img src=\"img/missing.png\"><p>第一节 语文</p></body></html>");
    });
    server.onPath("/ucenter/appsyllabus/img/week.png",
                  [](const ServerCall&) { return webPagesPng(kPictureSide); });
    server.onPath("/ucenter/appsyllabus/img/missing.png",
                  [](const ServerCall&) { return ServerReply::httpError(404); });
    window->makeKeyAndVisible();
    const auto web = shownWebView();
    // As the app's web container asks for its pages: a signed form posted with the app's user agent.
    ASSERT_TRUE(web->loadRequest(
        {server.url("/ucenter/appsyllabus/appKcb?userId=5001"),
         "POST",
         "extend=abc&origin=ios",
         {{"Content-Type", "application/x-www-form-urlencoded"}, {"User-Agent", "Lumesca/4.2"}}}));

    const HeadlessWebPages pages(client, downloader);
    // The interval starts the fetch, but the reply travels over a real socket, so the next line
    // has to wait in real time for it.
    advance(HeadlessWebPages::kCheckInterval);
    ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
    EXPECT_EQ(events->finished, 1);
    EXPECT_TRUE(events->failures.empty());

    const auto asked = callTo("/ucenter/appsyllabus/appKcb");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->request.method, "POST");
    // This field was sent in the posted form, while userId below came from the query string. The
    // same accessor finds both.
    EXPECT_EQ(asked->field("extend"), "abc");
    EXPECT_EQ(asked->field("userId"), "5001");
    EXPECT_EQ(asked->request.header("User-Agent"), "Lumesca/4.2");

    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "课程表");
    EXPECT_EQ(web->displayedText(), "第一节 语文");
    EXPECT_TRUE(callTo("/ucenter/appsyllabus/img/missing.png"))
        << "pictures resolve against the page's address";
    // The downloaded picture is looked up under its full address, which shows that the page's
    // layout and other users of images share it.
    const auto picture = ui::Image::named(server.url("/ucenter/appsyllabus/img/week.png"));
    ASSERT_TRUE(picture && picture->hasBitmap());
    EXPECT_EQ(picture->size(), (ui::Size{kPictureSide, kPictureSide}));
    // The picture alone is 120 high and the paragraph adds to that, so a body no taller than 120
    // means that one of them was not laid out.
    EXPECT_GT(std::stoi(web->stringByEvaluatingJavaScript("document.body.offsetHeight")), kPictureSide)
        << "the page is laid out with the picture that arrived, a picture that did not is left out";

    advance(HeadlessWebPages::kCheckInterval * 4);
    EXPECT_EQ(events->finished, 1) << "a fetched page finishes once";
    // Three calls are the page and its two pictures. A second fetch by one of the extra intervals,
    // or a retry of the missing picture, would raise the number.
    EXPECT_EQ(server.callCount(), 3U) << "and is fetched once";
}

TEST_F(HeadlessWebPagesTest, APageInAnotherCharacterSetShowsItsText) {
    // "通知" in GBK, the set many of the school's older pages are served in.
    const std::string gbkNotice = "<title>\xCD\xA8\xD6\xAA</title><p>\xCD\xA8\xD6\xAA</p>";
    // The markup itself names no character set, so the Content-Type header is all that tells how
    // to read the bytes. The string is captured by reference and has to outlive the request, which
    // it does because the test waits for the load to end.
    server.onPath("/gbk", [&gbkNotice](const ServerCall&) {
        return ServerReply::rawText(gbkNotice, "text/html; charset=GBK");
    });
    window->makeKeyAndVisible();
    const auto web = shownWebView();
    ASSERT_TRUE(web->loadRequest({server.url("/gbk")}));
    const HeadlessWebPages pages(client, downloader);
    advance(HeadlessWebPages::kCheckInterval);
    ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "通知");
    EXPECT_EQ(web->displayedText(), "通知");
}

// The fetching on its own, where a test decides when it starts and can hold the server's replies.
class HeadlessPageFetchesTest : public HeadlessWebPagesTest {
  protected:
    // Keeps the case of the server that never answers down to about half a second.
    static constexpr double kShortTimeoutSeconds = 0.5;
    // Being a member of the derived fixture, it is destroyed before the client, downloader and
    // server that it works with. No HeadlessWebPages exists in these tests, so a load stays
    // untouched until fetch is called.
    HeadlessPageFetches fetches{client, downloader, kShortTimeoutSeconds};
};

// The address is a function because it is known only once the servers are running, and one case
// has to start and stop a server to get it.
struct PageFailureCase {
    const char* name;
    // The address of a page that cannot be had.
    std::function<std::string(LoopbackApiServer& server, lumesca::test::SilentServer& silent)> address;
    const char* errorPart;
};

// Every case uses a fresh view and must report one failure whose text contains errorPart. An
// ASSERT that fails inside the loop ends the whole test, so the later cases do not run.
TEST_F(HeadlessPageFetchesTest, APageThatCannotBeHadFailsItsLoadWithTheReason) {
    server.onPath("/missing", [](const ServerCall&) { return ServerReply::httpError(404); });
    server.onPath("/broken", [](const ServerCall&) { return ServerReply::httpError(500); });
    lumesca::test::SilentServer silent;
    const std::vector<PageFailureCase> cases{
        {"a page the server does not have", [](auto& loopback, auto&) { return loopback.url("/missing"); },
         "404"},
        {"a server error", [](auto& loopback, auto&) { return loopback.url("/broken"); }, "500"},
        {"a server that never answers", [](auto&, auto& quiet) { return quiet.url("/timetable"); },
         "timeout"},
        {"no server at the address",
         [](auto&, auto&) {
             // The server is destroyed when the lambda returns, which leaves an address where
             // nothing listens any more.
             const LoopbackApiServer gone{LoopbackServer::Scheme::Http};
             return gone.url("/timetable");
         },
         "connection"},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.name);
        events->failures.clear();
        const auto web = shownWebView();
        ASSERT_TRUE(web->loadRequest({failure.address(server, silent)}));
        ASSERT_TRUE(fetches.fetch(web));
        ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
        ASSERT_EQ(events->failures.size(), 1U);
        EXPECT_NE(events->failures.front().find(failure.errorPart), std::string::npos)
            << events->failures.front();
        EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "") << "an error page is not shown";
    }
    // The finish count is not reset between cases, so this one check covers them all.
    EXPECT_EQ(events->finished, 0);
}

// The last three fields describe the view after the late reply has been dealt with. A replacement
// given as text is still loading then, since nothing in this fixture finishes text pages, although
// its title can already be read.
struct ReplacedLoadCase {
    const char* name;
    // What happens to the load while its reply is held.
    std::function<void(const std::shared_ptr<ui::WebView>& web, HeadlessPageFetches& fetches,
                       LoopbackApiServer& server)>
        change;
    const char* titleShown;
    bool loadingAfter;
    int finishedAfter;
};

// The order of steps makes the race certain: fetch the slow page, change the load while the gate
// holds the reply, then open the gate. The old title must not appear in any case, and the old load
// must not report a finish or a failure.
TEST_F(HeadlessPageFetchesTest, AReplyArrivingAfterItsLoadWasReplacedOrStoppedIsNotShown) {
    server.onPath("/fast",
                  [](const ServerCall&) { return webPagesHtml("<title>新课程表</title><p>新</p>"); });
    const std::vector<ReplacedLoadCase> cases{
        {"replaced by a page given as text",
         [](const auto& web, auto&, auto&) { web->loadHTMLString("<title>本地</title>"); }, "本地", true, 0},
        {"replaced by another address",
         [](const auto& web, HeadlessPageFetches& under, LoopbackApiServer& loopback) {
             web->loadRequest({loopback.url("/fast")});
             under.fetch(web);
         },
         "新课程表", false, 1},
        {"stopped", [](const auto& web, auto&, auto&) { web->stopLoading(); }, "", false, 0},
    };
    int held = 0;
    for (const auto& replaced : cases) {
        SCOPED_TRACE(replaced.name);
        events->finished = 0;
        const auto gate = std::make_shared<ReplyGate>();
        // Each case gets its own path, "/slow/1" to "/slow/3", so a gate opened for one case
        // cannot release the reply of another.
        const std::string slow = "/slow/" + std::to_string(++held);
        server.onPath(slow, [gate](const ServerCall&) {
            auto reply = webPagesHtml("<title>旧课程表</title><p>旧</p>");
            reply.gate = gate;
            return reply;
        });
        const auto web = shownWebView();
        ASSERT_TRUE(web->loadRequest({server.url(slow)}));
        ASSERT_TRUE(fetches.fetch(web));
        replaced.change(web, fetches, server);
        gate->open();
        // Waits for the fetches and not for the view. A stopped view is no longer loading, so
        // waiting on isLoading would return at once, and the view given text would keep it waiting
        // until it gave up.
        ASSERT_TRUE(runMainLoopUntil([&] { return fetches.pendingCount() == 0; }));
        EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), replaced.titleShown);
        EXPECT_EQ(web->isLoading(), replaced.loadingAfter);
        EXPECT_EQ(events->finished, replaced.finishedAfter);
        EXPECT_TRUE(events->failures.empty());
    }
}

// A null failurePart means that the page must open. Otherwise the load must fail with an error
// containing that text, and textShown is empty.
struct FilePageCase {
    const char* name;
    const char* file;
    // Written to the file first; no file when empty.
    std::string contents;
    const char* textShown;
    const char* failurePart;
};

TEST_F(HeadlessWebPagesTest, APageOfAFileOfThePhoneOpensFromTheFileOrFailsNamingIt) {
    const lumesca::test::ScopedSandbox sandbox;
    // Creating the folder also creates Documents, which the files written below need. The folder
    // has a document's ending, to show that existing at the path is not enough.
    std::filesystem::create_directories(sandbox.home() / "Documents" / "folder.pdf");
    const std::vector<FilePageCase> cases{
        {"an HTML file shows its markup", "Documents/通知.html", "<title>通知</title><p>明天 家长会</p>",
         "明天 家长会", nullptr},
        {"a text file shows as plain text, not markup", "Documents/作业.txt", "第一题 <a>\n第二题",
         "第一题 <a> 第二题", nullptr},
        {"a document the page holder does not draw opens blank", "Documents/课件.pdf", "%PDF-1.4", "",
         nullptr},
        {"a file that is not there", "Documents/gone.doc", "", "", "no such file"},
        {"a folder named as a document", "Documents/folder.pdf", "", "", "no such file"},
    };
    window->makeKeyAndVisible();
    const HeadlessWebPages pages(client, downloader);
    for (const auto& page : cases) {
        SCOPED_TRACE(page.name);
        events->finished = 0;
        events->failures.clear();
        const auto path = sandbox.home() / page.file;
        if (!page.contents.empty()) {
            // The temporary stream closes at the end of this statement, so the contents are on
            // disk before the page is loaded.
            std::ofstream(path, std::ios::binary) << page.contents;
        }
        const auto web = shownWebView();
        ASSERT_TRUE(web->loadRequest({"file://" + path.string()}));
        // One interval is enough here. File pages involve no server, so there is no waiting in
        // real time.
        advance(HeadlessWebPages::kCheckInterval);
        EXPECT_FALSE(web->isLoading()) << "a file page does not stay loading";
        EXPECT_EQ(web->displayedText(), page.textShown);
        if (page.failurePart) {
            ASSERT_EQ(events->failures.size(), 1U);
            EXPECT_NE(events->failures.front().find(page.failurePart), std::string::npos)
                << events->failures.front();
            EXPECT_EQ(events->finished, 0);
        } else {
            EXPECT_TRUE(events->failures.empty());
            EXPECT_EQ(events->finished, 1);
        }
        advance(HeadlessWebPages::kCheckInterval * 2);
        // Finishes and failures are added together, so a page that failed and later finished would
        // give 2 and be caught.
        EXPECT_EQ(events->finished + static_cast<int>(events->failures.size()), 1) << "once";
    }
}

}  // namespace
