/*
 * Exercises the web page screen inside a navigation stack. A typical test opens a page, follows
 * links or finishes loads on its web view, moves the driver's clock and then compares recorded
 * loads, script set-ups, the stack or the views. Script set-up after a later navigation is delayed
 * by kConfigDelay, so the clock has to pass it before bridge functions can be looked up. Request
 * bodies and host matching are checked through static functions, without a page.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/CipherEngine.h"
#include "foundation/Config.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/av/AudioSession.h"
#include "platform/net/URLCache.h"
#include "platform/os/Base64.h"
#include "platform/os/Bundle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScriptContext.h"
#include "screens/VideoPlayerEntry.h"
#include "screens/WebUserAgent.h"
#include "screens/WebViewViewController.h"
#include "support/AvState.h"
#include "support/SandboxFixture.h"
#include "support/ScopedClassRegistration.h"
#include "support/SdkState.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/WYWebProgressLayer.h"

namespace lumesca {
namespace {

constexpr const char* kWebTestAppPage = "http://gateway.lumesca.example:8080/Tarnwell/resource/page";
constexpr const char* kWebTestSecondPage = "http://gateway.lumesca.example:8080/Tarnwell/resource/second";
constexpr const char* kWebTestForeignPage = "http://pages.partner.example/offer";

// A page of the kind features derive: it counts its script set-ups and installs one function that
// records its calls.
class WebPageBridgeProbe : public WebViewViewController {
  public:
    using WebViewViewController::WebViewViewController;
    // The count goes up before the install is tried, so a run on a foreign page shows in
    // configRuns even though setScriptFunction installs nothing there.
    void configJS() override {
        ++configRuns;
        // The function captures this page by raw pointer, so a script context kept by a test may
        // call it only while the page is alive.
        setScriptFunction("ping", [this](const std::vector<std::string>& arguments) {
            calls.push_back(firstArgument(arguments));
        });
    }
    int configRuns = 0;
    std::vector<std::string> calls;
};

class WebPageNewWindowListener : public WebViewViewControllerDelegate {
  public:
    void onOpenNewWindow() override { ++count; }
    int count = 0;
};

// What the video player was asked to play.
struct WebPagePlay {
    std::shared_ptr<ui::ViewController> presenter;
    std::optional<std::string> title;
    std::string url;
};

// The video player of the media subsystem, as far as the web page reaches it.
class WebPagePlayerStandIn : public ui::ViewController, public VideoPlayerEntry {
  public:
    // Writes into the caller's vector instead of its own, so the record can be read even after the
    // page has let go of the player. The vector must outlive the player.
    explicit WebPagePlayerStandIn(std::vector<WebPagePlay>& plays) : plays_(plays) {}
    void presentFromViewController_withTitle_url(const std::shared_ptr<ui::ViewController>& presenter,
                                                 const std::optional<std::string>& title,
                                                 const std::string& url) override {
        plays_.push_back({presenter, title, url});
    }

  private:
    std::vector<WebPagePlay>& plays_;
};

// Splits a form body at each '&' and each pair at its first '=', leaving values escaped:
// "a=1&b=x=y" gives a the value 1 and b the value x=y. A pair without '=' gets an empty value, a
// repeated name keeps the last one, and an empty body gives one field with an empty name.
std::map<std::string, std::string> webViewTestFormFields(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        fields[pair.substr(0, equals)] = equals == std::string::npos ? "" : pair.substr(equals + 1);
        start = end + 1;
    }
    return fields;
}

// Undoes percent escapes only: "a%2Cb" becomes "a,b", while '+' stays a plus sign. A '%' with
// fewer than two characters after it is copied as it stands; two characters that hold no hex
// number make std::stoi throw.
std::string webViewTestUnescape(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            plain.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            plain.push_back(text[i]);
        }
    }
    return plain;
}

// Gives each test a signed-in user, an empty URL cache and a navigation stack with a plain home
// screen at its root, so a page that leaves by the back button has somewhere to return to.
class WebViewViewControllerTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The signed request body draws on this record: its two values come back as "1001,1," in
        // the decrypted extend field. If the write fails, the test body does not run.
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", "1001"}, {"userType", "1"}}));
        WebUserAgent::registerDefault();
        net::URLCache::shared().removeAllCachedResponses();
    }
    void TearDown() override {
        net::URLCache::shared().removeAllCachedResponses();
        UiFixture::TearDown();
    }

    // Pushes the page over a home screen and lets the push finish.
    template <class Page>
    std::shared_ptr<Page> open(std::shared_ptr<Page> page) {
        // When this returns, the first load has been recorded and the first script set-up has run,
        // which the tests rely on.
        navigation->pushViewController(page, false);
        driver.runPending();
        return page;
    }

    // Needs at least one recorded load, since back() on an empty list is undefined.
    const ui::URLRequest& lastLoad(WebViewViewController& page) {
        return page.webView()->loads().back().request;
    }

    test::ScopedSandbox sandbox;
    test::ScopedSdkState sdk;
    std::vector<WebPagePlay> plays;
    std::shared_ptr<ui::ViewController> home = ui::make<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation = ui::make<ui::NavigationController>(home);
    test::UiDriver driver{navigation};
};

TEST_F(WebViewViewControllerTest, ThePageIsAGetUnlessThereIsABodyAndCarriesTheAppsUserAgent) {
    struct Case {
        bool isNeedUserInfo;
        std::optional<std::string> param;
        std::string method;
        std::optional<std::string> bodyEnd;  // what the body ends with; nothing for no body
    };
    // An empty param counts as no body and stays a GET, like an absent one. With user information
    // the param follows the signed fields after an '&' and is not escaped, as the space in "x y"
    // shows; the row without a param checks only how its body starts.
    const std::vector<Case> cases{
        {false, std::nullopt, "GET", std::nullopt}, {false, "", "GET", std::nullopt},
        {false, "a=1&b=2", "POST", "a=1&b=2"},      {true, std::nullopt, "POST", std::nullopt},
        {true, "a=1&b=x y", "POST", "&a=1&b=x y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isNeedUserInfo << " " << c.param.value_or("(none)"));
        const auto page = open(WebViewViewController::initWithUrl_isNeedUserInfo_param(
            kWebTestAppPage, c.isNeedUserInfo, c.param));
        ASSERT_EQ(page->webView()->loads().size(), 1u);
        const auto& request = lastLoad(*page);
        EXPECT_EQ(request.url, kWebTestAppPage);
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.headers.at("User-Agent"), std::string(ui::WebView::kDefaultUserAgent) +
                                                        " Tarnwell/v" + os::Bundle::main().shortVersion());
        if (c.method == "GET") {
            EXPECT_TRUE(request.body.empty());
            EXPECT_EQ(request.headers.count("Content-Type"), 0u);
        } else {
            EXPECT_EQ(request.headers.at("Content-Type"), "application/x-www-form-urlencoded");
            if (c.bodyEnd) {
                EXPECT_TRUE(request.body.ends_with(*c.bodyEnd)) << request.body;
            }
        }
        if (c.isNeedUserInfo) {
            EXPECT_TRUE(request.body.starts_with("extend=")) << request.body;
        }
        navigation->popViewController(false);
    }
}

// Recording a voice note leaves the shared session in play-and-record, which plays through the earpiece: a
// page, and a feature's page derived from it, puts it back to playback each time it shows.
TEST_F(WebViewViewControllerTest, EveryAppearancePlaysThroughTheSpeakerAfterAVoiceNote) {
    // The session is shared by the whole process, so this scope resets it at the start and also
    // when an ASSERT leaves the test early.
    test::ScopedAvState audio;
    av::AudioSession& session = av::AudioSession::shared();
    const std::vector<std::shared_ptr<WebViewViewController>> pages{
        WebViewViewController::initWithUrl(kWebTestAppPage), ui::make<WebPageBridgeProbe>(kWebTestAppPage)};
    for (const auto& page : pages) {
        SCOPED_TRACE(page->className());
        // Set before the page opens, so the Playback seen afterwards comes from the page's first
        // appearance and not from the session's earlier state.
        ASSERT_EQ(session.setCategory(av::AudioCategory::PlayAndRecord), av::AudioStatus::Ok);
        open(page);
        EXPECT_EQ(session.category(), av::AudioCategory::Playback);

        // A voice note recorded on a screen above the page, then back to the page.
        navigation->pushViewController(ui::make<ui::ViewController>(), false);
        driver.runPending();
        ASSERT_EQ(session.setCategory(av::AudioCategory::PlayAndRecord), av::AudioStatus::Ok);
        // Confirms that sound goes to the earpiece at this point; otherwise the speaker check
        // after the pop would prove nothing.
        ASSERT_EQ(session.currentRoute().output, av::kPortReceiver);
        navigation->popViewController(false);
        driver.runPending();
        EXPECT_EQ(session.category(), av::AudioCategory::Playback);
        EXPECT_EQ(session.currentRoute().output, av::kPortSpeaker);
        navigation->popViewController(false);
        driver.runPending();
    }
}

TEST_F(WebViewViewControllerTest, TheSignedBodyCarriesTheUsersAdsTokenOriginAndSignatureEscaped) {
    const auto body = WebViewViewController::getRequestBody_isNeedUserInfo(std::nullopt, true);
    ASSERT_TRUE(body);
    const auto fields = webViewTestFormFields(*body);
    ASSERT_EQ(fields.size(), 3u) << *body;
    // Base64 can contain '+', '/' and '=', and the origin contains a comma, so a raw one of these
    // in a value means the escaping was left out.
    for (const auto& [name, value] : fields) {
        EXPECT_EQ(value.find_first_of("+/=,"), std::string::npos) << name << " is escaped: " << value;
    }
    const std::string extend = webViewTestUnescape(fields.at("extend"));
    const std::string origin = webViewTestUnescape(fields.at("origin"));
    const auto cipherText = os::base64Decode(extend);
    ASSERT_TRUE(cipherText);
    const auto crypto = Config::shared().crypto();
    // Decrypting with the configured key and IV lets the test look inside the extend field. Only
    // the user id and type at its start are compared; what follows them is left open.
    const auto plain =
        cipher::tripleDesCbc(cipher::Direction::Decrypt, bytesOf(*cipherText), crypto.adsKey, crypto.iv);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(textOf(*plain).starts_with("1001,1,")) << textOf(*plain);
    EXPECT_EQ(origin, "ios," + os::Bundle::main().shortVersion());
    // The digest covers the unescaped values with no '&' between the two fields: the text runs
    // from the base64 straight into "origin=". Signing the escaped values or adding a separator
    // would break the match.
    EXPECT_EQ(webViewTestUnescape(fields.at("sig")),
              SkolvaEncrypt::Skolvamd5("extend=" + extend + "origin=" + origin));

    // Without user information the param passes through unchanged, and no param gives no body
    // rather than an empty one.
    EXPECT_EQ(WebViewViewController::getRequestBody_isNeedUserInfo("k=v", false), "k=v");
    EXPECT_EQ(WebViewViewController::getRequestBody_isNeedUserInfo(std::nullopt, false), std::nullopt);
}

TEST_F(WebViewViewControllerTest, ScriptSetUpRunsOnceForTheFirstPageAndAgainAfterEachLaterNavigation) {
    const auto page = open(ui::make<WebPageBridgeProbe>(kWebTestAppPage));
    EXPECT_EQ(page->configRuns, 1) << "right after the first load starts";
    driver.advance(WebViewViewController::kConfigDelay);
    EXPECT_EQ(page->configRuns, 1) << "the first delayed run is skipped";
    EXPECT_FALSE(page->isFirstIn());

    page->webView()->clickLink({kWebTestSecondPage});
    // Stops just short of the delay and then covers the rest, which pins the run to kConfigDelay
    // itself.
    driver.advance(WebViewViewController::kConfigDelay - 0.01);
    EXPECT_EQ(page->configRuns, 1);
    driver.advance(0.01);
    EXPECT_EQ(page->configRuns, 2);

    // Two navigations before the delay has passed: the second must not cancel or absorb the first
    // one's run, so the count goes from 2 to 4.
    page->webView()->clickLink({kWebTestAppPage});
    page->webView()->clickLink({kWebTestSecondPage});
    driver.advance(WebViewViewController::kConfigDelay);
    EXPECT_EQ(page->configRuns, 4) << "one run per navigation";
}

TEST_F(WebViewViewControllerTest, BridgeFunctionsAnswerOnlyPagesOfTheAppsOwnHosts) {
    const auto page = open(ui::make<WebPageBridgeProbe>(kWebTestAppPage));
    // A function that was found and ran answers an empty string here; the nullopt further down
    // means that no such function exists.
    EXPECT_EQ(page->webView()->scriptContext()->call("ping", {"from the app"}), "");
    EXPECT_EQ(page->calls, std::vector<std::string>{"from the app"});

    page->webView()->clickLink({kWebTestForeignPage});
    driver.advance(WebViewViewController::kConfigDelay);
    // Set-up did run for the foreign page, so the missing function is the result of
    // setScriptFunction refusing the host and not of a skipped set-up.
    EXPECT_EQ(page->configRuns, 2);
    EXPECT_FALSE(page->webView()->scriptContext()->hasFunction("ping")) << "nothing is installed on it";
    EXPECT_EQ(page->webView()->scriptContext()->call("ping", {"from outside"}), std::nullopt);

    // A function kept from an app page refuses once the page shown is foreign.
    page->webView()->goBack();
    driver.advance(WebViewViewController::kConfigDelay);
    const auto kept = page->webView()->scriptContext();
    ASSERT_TRUE(kept->hasFunction("ping"));
    page->webView()->clickLink({kWebTestForeignPage});
    // No time is advanced after the click, so this is still the function installed for the app
    // page. The host therefore has to be checked when it is called, not only when it is installed.
    kept->call("ping", {"late"});
    EXPECT_EQ(page->calls, std::vector<std::string>{"from the app"});
}

TEST_F(WebViewViewControllerTest, AppHostsAreMatchedByHostAlone) {
    // Scheme, port, path and letter case do not matter, but the host must match in full: a longer
    // host that begins with the app's, the name in a query or the name before '@' does not count.
    // Sharing the domain is not enough either, as the files host shows, and text without a host
    // never matches.
    const std::vector<std::pair<std::string, bool>> cases{
        {"http://gateway.lumesca.example:8080/Tarnwell/x", true},
        {"https://gateway.lumesca.example/Tarnwell/x", true},
        {"http://GATEWAY.Lumesca.example:9999/", true},
        {"http://api.lumesca.example:8882/page", true},
        {"http://interfaces.lumesca.example:9000/page", true},
        {"https://files.lumesca.example:8009/page", false},
        {"http://gateway.lumesca.example.partner.example/", false},
        {"http://partner.example/?gateway.lumesca.example", false},
        {"http://gateway.lumesca.example@partner.example/", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(WebViewViewController::isAppHostURL(url), expected) << url;
    }
}

TEST_F(WebViewViewControllerTest, TheVideoHookPlaysFlvReloadsOtherwiseAndIsNeverLoaded) {
    // The page reaches the player through this registration, which lasts only for this test; the
    // next test shows the same link without it. The factory borrows the fixture's plays.
    test::ScopedClassRegistration player("IJKPlayerController",
                                         [this] { return ui::make<WebPagePlayerStandIn>(plays); });
    const auto listener = std::make_shared<WebPageNewWindowListener>();
    // Opened with user information so that the first load is a POST; the GET after the mp4 link
    // then proves a plain reload instead of a repeat of the first request.
    const auto page = open(WebViewViewController::initWithUrl_isNeedUserInfo(kWebTestAppPage, true));
    // Attached after the page has opened, so the first load is not counted.
    page->webDelegate = listener;
    EXPECT_EQ(listener->count, 0);
    const std::string marker = WebViewViewController::kVideoMarker;

    EXPECT_FALSE(page->webView()->clickLink({marker + "http://video.example/lesson.flv"}));
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].presenter, page);
    EXPECT_EQ(plays[0].title, std::nullopt);
    EXPECT_EQ(plays[0].url, "http://video.example/lesson.flv");
    EXPECT_EQ(page->webView()->loads().size(), 1u) << "the page stays where it is";

    EXPECT_FALSE(page->webView()->clickLink({marker + "http://video.example/lesson.mp4"}));
    ASSERT_EQ(page->webView()->loads().size(), 2u);
    EXPECT_EQ(lastLoad(*page).url, kWebTestAppPage);
    EXPECT_EQ(lastLoad(*page).method, "GET") << "the start page again, as a plain request";
    EXPECT_EQ(plays.size(), 1u);
    // The reload may itself reach the delegate, so later counts are taken relative to this value.
    const int afterReload = listener->count;

    EXPECT_FALSE(page->webView()->clickLink({marker}));
    EXPECT_EQ(listener->count, afterReload + 1) << "the marker alone only tells the delegate";
    EXPECT_EQ(page->webView()->loads().size(), 2u);

    EXPECT_TRUE(page->webView()->clickLink({kWebTestSecondPage}));
    EXPECT_EQ(listener->count, afterReload + 2);
}

TEST_F(WebViewViewControllerTest, AVideoLinkWithoutAPlayerIsIgnored) {
    const auto page = open(WebViewViewController::initWithUrl(kWebTestAppPage));
    EXPECT_FALSE(page->webView()->clickLink(
        {std::string(WebViewViewController::kVideoMarker) + "http://v.example/a.flv"}));
    EXPECT_EQ(page->webView()->loads().size(), 1u);
}

TEST_F(WebViewViewControllerTest, BackWalksThePageHistoryBeforeLeavingUnlessIsPop) {
    struct Case {
        bool isPop;
        bool isSaveCache;
        bool stepsBack;
        bool cacheKept;
    };
    // The first two cases go back a page before leaving and differ only in whether the cache
    // survives. With isPop set the first click leaves at once, even though the page has history.
    for (const Case& c :
         {Case{false, true, true, true}, Case{false, false, true, false}, Case{true, true, false, true}}) {
        SCOPED_TRACE(testing::Message() << "isPop " << c.isPop << " isSaveCache " << c.isSaveCache);
        net::URLCache::shared().storeCachedResponse(kWebTestAppPage, "<html/>");
        const auto page = open(WebViewViewController::initWithUrl(kWebTestAppPage));
        page->isPop = c.isPop;
        page->isSaveCache = c.isSaveCache;
        page->webView()->clickLink({kWebTestSecondPage});

        page->backBtnClicked();
        driver.advance(1);
        EXPECT_EQ(navigation->topViewController() == page, c.stepsBack);
        if (c.stepsBack) {
            EXPECT_EQ(page->webView()->request()->url, kWebTestAppPage);
            page->backBtnClicked();
            driver.advance(1);
        }
        EXPECT_EQ(navigation->topViewController(), home) << "with no history left the page leaves";
        EXPECT_EQ(net::URLCache::shared().count() == 1, c.cacheKept);
    }
}

TEST_F(WebViewViewControllerTest, APresentedPageIsDismissed) {
    const auto page = WebViewViewController::initWithUrl(kWebTestAppPage);
    // The page is the root of a presented stack, so there is nothing to pop to and leaving has to
    // dismiss the stack.
    const auto stack = ui::make<ui::NavigationController>(page);
    home->presentViewController(stack, false);
    page->webView()->clickLink({kWebTestSecondPage});
    page->backBtnClicked();
    driver.advance(1);
    EXPECT_EQ(home->presentedViewController(), nullptr) << "dismissed although it had history";
}

TEST_F(WebViewViewControllerTest, ThePagesTitleReplacesTheScreensAndShrinksDownTo13Points) {
    const auto page = open(WebViewViewController::initWithUrl(kWebTestAppPage));
    // The responder below captures this variable by reference, so assigning a new title changes
    // what the next finished load reports.
    std::string title = "班级通知";
    page->webView()->setScriptResponder([&title](const std::string& script) -> std::optional<std::string> {
        if (script == "document.title") {
            return title;
        }
        return std::nullopt;
    });
    page->webView()->finishLoad();
    const auto label = driver.findByText("班级通知");
    ASSERT_TRUE(label) << driver.dump();
    EXPECT_EQ(page->title(), "班级通知");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(label)->font(), ui::Font::boldSystem(19))
        << "fits as it is";

    title = "一个很长很长的标题：本学期期末考试安排以及家长会的通知和注意事项说明";
    page->webView()->clickLink({kWebTestSecondPage});
    page->webView()->finishLoad();
    const auto longLabel = std::dynamic_pointer_cast<ui::Label>(driver.findByText(title));
    ASSERT_TRUE(longLabel);
    // A title that does not fit moves from bold 19 to the regular font, with 13 as the floor.
    EXPECT_EQ(longLabel->font(), ui::Font::system(13)) << "no smaller than 13 points";

    title = "短";
    page->webView()->clickLink({kWebTestAppPage});
    page->webView()->finishLoad();
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(driver.findByText("短"))->font(), ui::Font::system(13))
        << "never enlarged again";
}

TEST_F(WebViewViewControllerTest, TheProgressBarSitsOnTheBarsBottomEdgeAndGoesAfterTheFirstLoad) {
    const auto page = open(WebViewViewController::initWithUrl(kWebTestAppPage));
    const auto bar = page->progressLayer();
    // The bar ends where the web view begins: 61 + 3 = 64, and 64 + 603 puts the web view's lower
    // edge at 667.
    EXPECT_EQ(bar->frame(), (ui::Rect{0, 61, 375, 3}));
    EXPECT_EQ(page->webView()->frame(), (ui::Rect{0, 64, 375, 603}));
    driver.advance(0.06);
    EXPECT_GT(bar->strokeEnd(), 0.0) << "growing while the page loads";
    // A failed load completes the bar as well. Removal follows only after kRemovalDelay, which is
    // why the bar still has a superview right after the failure.
    page->webView()->failLoad("offline");
    EXPECT_DOUBLE_EQ(bar->strokeEnd(), 1.0);
    ASSERT_NE(bar->superview(), nullptr);
    driver.advance(WYWebProgressLayer::kRemovalDelay);
    EXPECT_EQ(bar->superview(), nullptr);
    EXPECT_EQ(navigation->topViewController(), page) << "a failed load shows nothing else";
}

}  // namespace
}  // namespace lumesca
