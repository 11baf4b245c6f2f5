/*
 * Loads pages into web views from a loopback HTTP server, a silent server or files in a sandbox,
 * and checks the text shown, the requests sent and the delegate events. A typical test registers
 * replies, calls a load method, advances the fixture by a moment so that the loader takes its next
 * turn, and then runs the main loop until the view stops loading. Results are read back through
 * the delegate counters, the displayed text and small scripts. A derived fixture swaps the full
 * loader for the fetching part alone, with a short time-out, so that fetches under way can be
 * counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessPageFetches.h"
#include "app/HeadlessPageLoader.h"
#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Application.h"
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
using lumesca::app::InstalledHeadlessPageLoader;
using lumesca::test::LoopbackApiServer;
using lumesca::test::LoopbackServer;
using lumesca::test::ReplyGate;
using lumesca::test::runMainLoopUntil;
using lumesca::test::ServerCall;
using lumesca::test::ServerReply;

// Records how loads end. The views of a test share one instance, so the numbers add up over them,
// and tests that loop over cases set back the ones they compare at the start of a pass.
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

ServerReply webPagesPng(int side) {
    img::Bitmap bitmap(side, side);
    bitmap.fill(img::Pixel{0x4a, 0x90, 0xe2, 255});
    const auto bytes = img::encodePng(bitmap);
    return ServerReply::rawText(std::string(bytes->begin(), bytes->end()), "image/png");
}

// A moment on the main loop: what a page loader does next turn is done.
constexpr double kMoment = 0.05;

// Ties a server, a client, a window and an installed loader together for one test. The order of
// the members matters: they are destroyed from the last to the first, so the loader goes before
// the client and the client before the server.
class HeadlessPageLoaderTest : public lumesca::test::UiFixture {
  protected:
    // Installed once the fixture has made the application fresh.
    void SetUp() override {
        UiFixture::SetUp();
        loader.emplace(client);
    }
    void TearDown() override {
        // The loader is taken out while the application it was installed in is still set up; the
        // base class tears that down last.
        loader.reset();
        server.forgetCommands();
        UiFixture::TearDown();
    }

    std::shared_ptr<ui::WebView> shownWebView() {
        auto web = ui::make<ui::WebView>(ui::Rect{0, 64, 375, 300});
        web->setDelegate(events);
        window->addSubview(web);
        return web;
    }

    // Gives a copy of the first call to the path, or nothing when there was none. The path
    // excludes the query: a request for appKcb?userId=5001 is found under appKcb.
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
    std::shared_ptr<ui::Window> window = ui::make<ui::Window>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<PageEvents> events = std::make_shared<PageEvents>();
    // Every web view loads through it, as in a run of the executable.
    std::optional<InstalledHeadlessPageLoader> loader;
};

TEST_F(HeadlessPageLoaderTest, ShownPagesGivenAsTextFinishOnce) {
    window->makeKeyAndVisible();
    const auto html = shownWebView();
    ASSERT_TRUE(html->loadHTMLString("<p>家长会</p>"));
    const auto data = shownWebView();
    ASSERT_TRUE(data->loadData({"<p>签字</p>", "text/html", "utf-8"}, "about:blank"));
    // This view has no delegate, so its finish is not counted below: the two shown views account
    // for the 2.
    const auto notShown = ui::make<ui::WebView>(ui::Rect{0, 0, 375, 300});
    ASSERT_TRUE(notShown->loadHTMLString("<p>未显示</p>"));

    EXPECT_TRUE(html->isLoading()) << "a page finishes a moment after it starts, not within its load call";
    advance(kMoment);
    EXPECT_FALSE(html->isLoading());
    EXPECT_FALSE(data->isLoading());
    EXPECT_FALSE(notShown->isLoading()) << "a web view in no window loads as any other";
    advance(kMoment * 4);
    EXPECT_EQ(events->finished, 2) << "each page finishes once";

    // The second load replaces the first before the loop has turned, so the two together add one
    // finish to the 2 already counted.
    ASSERT_TRUE(html->loadHTMLString("<p>家长会改期</p>"));
    ASSERT_TRUE(html->loadHTMLString("<p>家长会再改期</p>"));
    advance(kMoment);
    EXPECT_EQ(events->finished, 3) << "a page loaded again finishes again, a page replaced at once never";
}

TEST_F(HeadlessPageLoaderTest, APageAskedForByAddressShowsWhatItsServerSentWithItsPicturesAndFinishes) {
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

    // Two waits are needed: the first lets the loader take its turn, the second runs the main loop
    // while the server's replies come in over a real socket.
    advance(kMoment);
    ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
    EXPECT_EQ(events->finished, 1);
    EXPECT_TRUE(events->failures.empty());

    const auto asked = callTo("/ucenter/appsyllabus/appKcb");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->request.method, "POST");
    EXPECT_EQ(asked->field("extend"), "abc");
    EXPECT_EQ(asked->field("userId"), "5001");
    EXPECT_EQ(asked->request.header("User-Agent"), "Lumesca/4.2");

    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "课程表");
    EXPECT_EQ(web->displayedText(), "第一节 语文");
    EXPECT_TRUE(callTo("/ucenter/appsyllabus/img/missing.png"))
        << "pictures resolve against the page's address";
    const auto catalogued = ui::Image::named(server.url("/ucenter/appsyllabus/img/week.png"));
    EXPECT_FALSE(catalogued && catalogued->hasBitmap())
        << "a page's pictures go with the page, not into the app's catalogue";
    // Strictly more than the picture's side of 120, since the paragraph adds its own height below
    // it.
    EXPECT_GT(std::stoi(web->stringByEvaluatingJavaScript("document.body.offsetHeight")), kPictureSide)
        << "the page is laid out with the picture that arrived, a picture that did not is left out";

    advance(kMoment * 4);
    EXPECT_EQ(events->finished, 1) << "a fetched page finishes once";
    EXPECT_EQ(server.callCount(), 3U) << "and is fetched once";
}

TEST_F(HeadlessPageLoaderTest, APageInAnotherCharacterSetShowsItsText) {
    // "通知" in GBK, the set many of the school's older pages are served in.
    const std::string gbkNotice = "<title>\xCD\xA8\xD6\xAA</title><p>\xCD\xA8\xD6\xAA</p>";
    server.onPath("/gbk", [&gbkNotice](const ServerCall&) {
        return ServerReply::rawText(gbkNotice, "text/html; charset=GBK");
    });
    window->makeKeyAndVisible();
    const auto web = shownWebView();
    ASSERT_TRUE(web->loadRequest({server.url("/gbk")}));
    advance(kMoment);
    ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "通知");
    EXPECT_EQ(web->displayedText(), "通知");
}

struct PageCharsetCase {
    const char* name;
    std::string html;
    const char* contentType;
    const char* textShown;
};

TEST_F(HeadlessPageLoaderTest, APageReadsInTheSetItsReplyNamesOrElseTheOneItsMarkupNames) {
    // "通知" in GBK; "镕" is a GBK character GB2312 lacks, which pages labelled gb2312 use all the same.
    const std::string gbkNotice = "\xCD\xA8\xD6\xAA";
    // In the second row E9 46 is 镕. Its second byte lies below A1, outside the range GB2312 uses,
    // so the label gb2312 has to be read as GBK. The third row's body is UTF-8 under a gbk label
    // in its markup, and would come out garbled if the markup won.
    const std::vector<PageCharsetCase> cases{
        {"its markup's meta charset",
         "<meta charset=\"gbk\"><title>" + gbkNotice + "</title><p>" + gbkNotice + "</p>", "text/html",
         "通知"},
        {"its markup's http-equiv, labelled gb2312",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"><p>\xE9\x46" + gbkNotice +
             "</p>",
         "text/html", "镕通知"},
        {"the reply's set wins over the markup's", "<meta charset=\"gbk\"><p>通知</p>",
         "text/html; charset=utf-8", "通知"},
    };
    window->makeKeyAndVisible();
    int served = 0;
    for (const auto& page : cases) {
        SCOPED_TRACE(page.name);
        const std::string path = "/charset/" + std::to_string(++served);
        server.onPath(
            path, [page](const ServerCall&) { return ServerReply::rawText(page.html, page.contentType); });
        const auto web = shownWebView();
        ASSERT_TRUE(web->loadRequest({server.url(path)}));
        advance(kMoment);
        ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
        EXPECT_EQ(web->displayedText(), page.textShown);
    }
}

// The fetching on its own, with a short time-out, and the fetches under way counted.
class HeadlessPageFetchesTest : public HeadlessPageLoaderTest {
  protected:
    static constexpr double kShortTimeoutSeconds = 0.5;

    // Passes loads straight to the fixture's fetches and adds nothing of its own. It keeps a bare
    // reference, so it must be uninstalled before the fetches are destroyed.
    class FetchesOnly final : public ui::WebPageLoader {
      public:
        explicit FetchesOnly(HeadlessPageFetches& fetches) : fetches_(fetches) {}
        std::unique_ptr<Loading> startLoading(const std::shared_ptr<ui::WebView>& web) override {
            return fetches_.fetch(web);
        }

      private:
        HeadlessPageFetches& fetches_;
    };

    void SetUp() override {
        HeadlessPageLoaderTest::SetUp();
        // The base class has just installed the full loader; it goes first, so that the fetching
        // alone is in place afterwards.
        loader.reset();
        ui::Application::shared().setWebPageLoader(std::make_shared<FetchesOnly>(fetches));
    }
    void TearDown() override {
        // Uninstalled here, while fetches still exists: members are destroyed after TearDown.
        ui::Application::shared().setWebPageLoader(nullptr);
        HeadlessPageLoaderTest::TearDown();
    }

    HeadlessPageFetches fetches{client, kShortTimeoutSeconds};
};

// The address is a function because the silent server exists only inside the test, and the address
// of a vanished server has to be made when the row runs. errorPart is looked for within the
// reported text, so the rest of the wording may change.
struct PageFailureCase {
    const char* name;
    // The address of a page that cannot be had.
    std::function<std::string(LoopbackApiServer& server, lumesca::test::SilentServer& silent)> address;
    const char* errorPart;
};

TEST_F(HeadlessPageFetchesTest, APageThatCannotBeHadFailsItsLoadWithTheReason) {
    lumesca::test::SilentServer silent;
    const std::vector<PageFailureCase> cases{
        {"a server that never answers", [](auto&, auto& quiet) { return quiet.url("/timetable"); },
         "timeout"},
        {"no server at the address",
         [](auto&, auto&) {
             // The server lives only for this lambda: its address is copied out before it closes,
             // so nothing listens there when the page is asked for.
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
        // The fetch starts within loadRequest, with no turn of the loop between, and the previous
        // row's fetch is already gone, so the count is exactly 1.
        ASSERT_EQ(fetches.pendingCount(), 1U);
        ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
        ASSERT_EQ(events->failures.size(), 1U);
        EXPECT_NE(events->failures.front().find(failure.errorPart), std::string::npos)
            << events->failures.front();
        EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "") << "an error page is not shown";
    }
    EXPECT_EQ(events->finished, 0);
}

TEST_F(HeadlessPageLoaderTest, APageReplyPastTheSizeLimitFailsItsLoad) {
    server.onPath("/huge", [](const ServerCall&) {
        // One byte past the limit, in a reply that is otherwise an ordinary page, so that nothing
        // but the size can make the load fail.
        return webPagesHtml(std::string(HeadlessPageFetches::kMaxPageBytes + 1, 'x'));
    });
    window->makeKeyAndVisible();
    const auto web = shownWebView();
    ASSERT_TRUE(web->loadRequest({server.url("/huge")}));
    advance(kMoment);
    ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
    ASSERT_EQ(events->failures.size(), 1U);
    EXPECT_NE(events->failures.front().find("larger than"), std::string::npos) << events->failures.front();
    EXPECT_EQ(events->finished, 0);
}

// Holds the state expected once no fetch is pending. titleShown must come from the change and not
// from the held page, whose own title appears in no row.
struct ReplacedLoadCase {
    const char* name;
    // What happens to the load while its reply is held.
    std::function<void(const std::shared_ptr<ui::WebView>& web, LoopbackApiServer& server)> change;
    const char* titleShown;
    bool loadingAfter;
    int finishedAfter;
};

TEST_F(HeadlessPageFetchesTest, AReplyArrivingAfterItsLoadWasReplacedOrStoppedIsNotShown) {
    server.onPath("/fast",
                  [](const ServerCall&) { return webPagesHtml("<title>新课程表</title><p>新</p>"); });
    // In the first row the new title is in place but the view stays loading and finishes 0 times:
    // this fixture has only the fetching, and nothing ends the load of a page given as text. In
    // the second the new fetch finishes once. In the third nothing was ever shown, so the title is
    // empty.
    const std::vector<ReplacedLoadCase> cases{
        {"replaced by a page given as text",
         [](const auto& web, auto&) { web->loadHTMLString("<title>本地</title>"); }, "本地", true, 0},
        {"replaced by another address",
         [](const auto& web, LoopbackApiServer& loopback) { web->loadRequest({loopback.url("/fast")}); },
         "新课程表", false, 1},
        {"stopped", [](const auto& web, auto&) { web->stopLoading(); }, "", false, 0},
    };
    int held = 0;
    for (const auto& replaced : cases) {
        SCOPED_TRACE(replaced.name);
        events->finished = 0;
        const auto gate = std::make_shared<ReplyGate>();
        const std::string slow = "/slow/" + std::to_string(++held);
        server.onPath(slow, [gate](const ServerCall&) {
            auto reply = webPagesHtml("<title>旧课程表</title><p>旧</p>");
            reply.gate = gate;
            return reply;
        });
        const auto web = shownWebView();
        ASSERT_TRUE(web->loadRequest({server.url(slow)}));
        ASSERT_EQ(fetches.pendingCount(), 1U);
        replaced.change(web, server);
        // Opened only after the change, so the old reply arrives for a load that is no longer the
        // current one.
        gate->open();
        // isLoading cannot serve as the condition, since the first row keeps it true; waiting for
        // no pending fetch also covers the second fetch of the second row.
        ASSERT_TRUE(runMainLoopUntil([&] { return fetches.pendingCount() == 0; }));
        EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), replaced.titleShown);
        EXPECT_EQ(web->isLoading(), replaced.loadingAfter);
        EXPECT_EQ(events->finished, replaced.finishedAfter);
        EXPECT_TRUE(events->failures.empty());
    }
}

struct FilePageCase {
    const char* name;
    const char* file;
    // Written to the file first; no file when empty.
    std::string contents;
    const char* textShown;
    const char* failurePart;
};

TEST_F(HeadlessPageLoaderTest, APageOfAFileOfThePhoneOpensFromTheFileOrFailsNamingIt) {
    const lumesca::test::ScopedSandbox sandbox;
    std::filesystem::create_directories(sandbox.home() / "Documents" / "folder.pdf");
    // C3 F7 CC EC and BC D2 B3 A4 BB E1 are the five characters of 明天 家长会 in GBK. In the plain
    // text row the line break is shown as a space, and what looks like a tag stays visible as
    // text.
    const std::vector<FilePageCase> cases{
        {"an HTML file shows its markup", "Documents/通知.html", "<title>通知</title><p>明天 家长会</p>",
         "明天 家长会", nullptr},
        {"an HTML file shows in the set its markup names", "Documents/公告.html",
         "<meta charset=\"gbk\"><p>\xC3\xF7\xCC\xEC \xBC\xD2\xB3\xA4\xBB\xE1</p>", "明天 家长会", nullptr},
        {"a text file shows as plain text, not markup", "Documents/作业.txt", "第一题 <a>\n第二题",
         "第一题 <a> 第二题", nullptr},
        {"a document the page holder does not draw opens blank", "Documents/课件.pdf", "%PDF-1.4", "",
         nullptr},
        {"a file that is not there", "Documents/gone.doc", "", "", "no such file"},
        {"a folder named as a document", "Documents/folder.pdf", "", "", "no such file"},
    };
    window->makeKeyAndVisible();
    for (const auto& page : cases) {
        SCOPED_TRACE(page.name);
        events->finished = 0;
        events->failures.clear();
        const auto path = sandbox.home() / page.file;
        if (!page.contents.empty()) {
            // Binary mode keeps the GBK bytes as they are, and the temporary stream closes at the
            // end of the statement, so the file is complete before it is loaded.
            std::ofstream(path, std::ios::binary) << page.contents;
        }
        const auto web = shownWebView();
        ASSERT_TRUE(web->loadRequest({"file://" + path.string()}));
        // A file needs no server, so one moment is enough and no wait on the main loop follows.
        advance(kMoment);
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
        advance(kMoment * 2);
        // Finishes and failures together must be 1, so a page can neither end twice nor end both
        // ways.
        EXPECT_EQ(events->finished + static_cast<int>(events->failures.size()), 1) << "once";
    }
}

// A height of 0 asks nothing of a row, since the body's height is not below it; only the picture
// row, at 90, puts it to use.
struct ServerReplyPageCase {
    const char* name;
    ServerReply reply;
    const char* textShown;
    // The least height the page's body takes: a picture shown as the picture.
    int bodyHeightAtLeast;
};

TEST_F(HeadlessPageLoaderTest, WhateverTheServerAnswersShowsAsAPhoneShowsItAndTheLoadFinishes) {
    constexpr int kPictureSide = 90;
    // An error status with a page in its body is shown like any other page and counts as finished,
    // unlike a load that got no reply at all.
    auto notFound = webPagesHtml("<title>找不到</title><p>页面不存在</p>");
    notFound.status = 404;
    auto busy = webPagesHtml("<p>服务器忙 请稍后</p>");
    busy.status = 503;
    const std::vector<ServerReplyPageCase> cases{
        {"a 404 page shows its own body", notFound, "页面不存在", 0},
        {"a 503 page shows its own body", busy, "服务器忙 请稍后", 0},
        {"a text document shows as text, not markup",
         ServerReply::rawText("第一题 <b>\n第二题", "text/plain; charset=utf-8"), "第一题 <b> 第二题", 0},
        {"a picture shows as the picture", webPagesPng(kPictureSide), "", kPictureSide},
    };
    window->makeKeyAndVisible();
    int served = 0;
    for (const auto& reply : cases) {
        SCOPED_TRACE(reply.name);
        events->finished = 0;
        const std::string path = "/reply/" + std::to_string(++served);
        server.onPath(path, [answer = reply.reply](const ServerCall&) { return answer; });
        const auto web = shownWebView();
        ASSERT_TRUE(web->loadRequest({server.url(path)}));
        advance(kMoment);
        ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
        EXPECT_EQ(events->finished, 1);
        EXPECT_TRUE(events->failures.empty());
        EXPECT_EQ(web->displayedText(), reply.textShown);
        EXPECT_GE(std::stoi(web->stringByEvaluatingJavaScript("document.body.offsetHeight")),
                  reply.bodyHeightAtLeast);
    }
}

TEST_F(HeadlessPageLoaderTest, APagesPicturesCarryNoCredentialOfTheAppsAndResolveAgainstWhereItsRedirectsLed) {
    // As the app sets the shared downloader up for its own servers' pictures.
    sdk::ImageDownloader::shared().setHeadersHook([] {
        net::HttpHeaders headers;
        headers.set("sessionid", "chat-session-7");
        headers.set("userid", "5001");
        return headers;
    });
    // The picture's address is relative to the page: after the redirect, img/banner.png means
    // /news/today/img/banner.png, while against the first address it would be /ad/img/banner.png.
    server.onPath("/ad/42", [this](const ServerCall&) {
        return ServerReply::redirect(server.url("/news/today/page"));
    });
    server.onPath("/news/today/page",
                  [](const ServerCall&) { return webPagesHtml("<p>广告</p><img src=\"img/banner.png\">"); });
    server.onPath("/news/today/img/banner.png", [](const ServerCall&) { return webPagesPng(40); });
    window->makeKeyAndVisible();
    const auto web = shownWebView();
    ASSERT_TRUE(web->loadRequest({server.url("/ad/42")}));
    advance(kMoment);
    ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
    // Taken off before the checks that follow, because the downloader is shared and a failed
    // ASSERT among them would leave the hook in place for later tests.
    sdk::ImageDownloader::shared().setHeadersHook(nullptr);

    const auto picture = callTo("/news/today/img/banner.png");
    ASSERT_TRUE(picture) << "the picture resolves against the page's final address";
    EXPECT_FALSE(callTo("/ad/img/banner.png"));
    EXPECT_FALSE(picture->request.header("sessionid"));
    EXPECT_FALSE(picture->request.header("userid"));
    EXPECT_FALSE(picture->request.header("Cookie"));
    EXPECT_GE(std::stoi(web->stringByEvaluatingJavaScript("document.body.offsetHeight")), 40);
}

TEST_F(HeadlessPageLoaderTest, APageShowsAtOnceWhileAPictureOnAHostThatDoesNotAnswerIsAwaited) {
    const lumesca::test::SilentServer silent;
    server.onPath("/notice", [&silent](const ServerCall&) {
        return webPagesHtml("<title>通知</title><p>明天放假</p><img src=\"" + silent.url("/slow.png") +
                            "\">");
    });
    window->makeKeyAndVisible();
    const auto web = shownWebView();
    ASSERT_TRUE(web->loadRequest({server.url("/notice")}));
    advance(kMoment);
    // The title is the sign to wait for, as isLoading stays true while the picture is awaited.
    ASSERT_TRUE(
        runMainLoopUntil([&] { return web->stringByEvaluatingJavaScript("document.title") == "通知"; }));
    EXPECT_TRUE(web->isLoading()) << "the page shows while its picture is still awaited";
    // Ends the wait for the picture; otherwise the load would outlive the silent server, which
    // goes with this function.
    web->stopLoading();
}

TEST_F(HeadlessPageLoaderTest, EveryWebViewsPageGoesOutWithTheAppsRegisteredUserAgent) {
    constexpr const char* kRegistered = "Mozilla/5.0 (iPhone) Mobile/14A346 Tarnwell/v4.2";
    // The request below names no user agent of its own, so what the server receives has to come
    // from this registered default.
    os::UserDefaults::standard()->registerDefaults({{"UserAgent", kRegistered}});
    server.onPath("/city/news", [](const ServerCall&) { return webPagesHtml("<p>新闻</p>"); });
    window->makeKeyAndVisible();
    const auto web = shownWebView();
    ASSERT_TRUE(web->loadRequest({server.url("/city/news")}));
    advance(kMoment);
    ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
    // The standard defaults are shared by the process, so the value is replaced with null before
    // the remaining checks can leave the function.
    os::UserDefaults::standard()->registerDefaults({{"UserAgent", nullptr}});
    const auto asked = callTo("/city/news");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->request.header("User-Agent"), kRegistered);
}

TEST_F(HeadlessPageLoaderTest, ALinkTappedOnAFetchedPageAsksTheDelegateAndFetchesWhereItLeads) {
    server.onPath("/school/index", [](const ServerCall&) {
        // The link is relative, so it leads to /school/notice?id=3. The button posts the form,
        // whose hidden kw field is not shown but must reach the server with it.
        return webPagesHtml(
            "<h3>学校</h3><a href=\"notice?id=3\">家长会通知</a>"
            "<form method=post action=\"/school/find\"><input type=hidden name=kw value=五年级>"
            "<button>查找班级</button></form>");
    });
    server.onPath("/school/notice", [](const ServerCall&) { return webPagesHtml("<p>周五 家长会</p>"); });
    server.onPath("/school/find", [](const ServerCall&) { return webPagesHtml("<p>五年级 一班</p>"); });
    window->makeKeyAndVisible();
    const auto web = shownWebView();
    const ui::Finger finger(window);
    struct Tap {
        const char* text;
        const char* path;
        const char* shown;
    };
    // Each pass loads the index again, because the tap of the pass before has led the view to
    // another page.
    for (const Tap tap : {Tap{"家长会通知", "/school/notice", "周五 家长会"},
                          Tap{"查找班级", "/school/find", "五年级 一班"}}) {
        SCOPED_TRACE(tap.text);
        ASSERT_TRUE(web->loadRequest({server.url("/school/index")}));
        advance(kMoment);
        ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
        ASSERT_TRUE(ui::Finger(window).tap(finger.finder().findByText(tap.text)));
        advance(kMoment);
        ASSERT_TRUE(runMainLoopUntil([&] { return !web->isLoading(); }));
        EXPECT_EQ(web->displayedText(), tap.shown);
        ASSERT_TRUE(callTo(tap.path));
    }
    EXPECT_EQ(callTo("/school/notice")->field("id"), "3");
    EXPECT_EQ(callTo("/school/find")->request.method, "POST");
    EXPECT_EQ(callTo("/school/find")->field("kw"), "五年级");
}

}  // namespace
