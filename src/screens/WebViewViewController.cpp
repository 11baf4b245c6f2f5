/*
 * Runs an in-app web page from the first request to the closing of the screen. The view's loading
 * starts the first request and the script hook; from then on the web view's delegate calls drive
 * the progress bar, the title and the script hook for later pages. Each navigation passes through
 * shouldStartLoad, which either lets it load or turns a marked link into a call for the native
 * player. Page scripts reach native code through wrappers that check the shown page's host at
 * installation and again at each call, and that run on the main loop.
 */
#include "screens/WebViewViewController.h"

#include "foundation/FontSizeUtil.h"
#include "foundation/Log.h"
#include "platform/av/AudioSession.h"
#include "platform/net/URLCache.h"
#include "platform/net/URLParts.h"
#include "platform/os/Dispatch.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptContext.h"
#include "screens/VideoPlayerEntry.h"
#include "widgets/WYWebProgressLayer.h"

namespace lumesca {
namespace {

// The extension of the address's last path segment; the query and fragment are not part of it.
std::string webViewPathExtension(const std::string& address) {
    // With neither "?" nor "#" the search gives npos and the whole address is kept. This cut
    // serves addresses that URLParts cannot parse; a parsed path replaces it.
    std::string path = address.substr(0, address.find_first_of("?#"));
    if (const auto parts = net::URLParts::of(address)) {
        path = parts->path;
    }
    // For "/a.b/clip.flv" the segment is "clip.flv" and the result "flv". Cutting at the slash
    // first keeps a dot in a folder name from counting: "/a.b/clip" gives an empty text.
    const auto slash = path.rfind('/');
    const std::string segment = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = segment.rfind('.');
    return dot == std::string::npos ? std::string() : segment.substr(dot + 1);
}

}  // namespace

WebViewViewController::WebViewViewController(std::string url, bool isNeedUserInfo,
                                             std::optional<std::string> param)
    : url_(std::move(url)), isNeedUserInfo_(isNeedUserInfo), givenParam_(std::move(param)) {}

WebViewViewController::~WebViewViewController() = default;

// Second step of construction: the constructor only stores its arguments, and param_ stays empty
// until this runs. The body is built once here, so later changes to the user's login do not reach
// it.
void WebViewViewController::init() {
    BaseViewController::init();
    isPop = false;
    isSaveCache = true;
    isFirstIn_ = true;
    param_ = getRequestBody_isNeedUserInfo(givenParam_, isNeedUserInfo_);
}

std::shared_ptr<WebViewViewController> WebViewViewController::initWithUrl(std::string url) {
    return ui::make<WebViewViewController>(std::move(url));
}

std::shared_ptr<WebViewViewController> WebViewViewController::initWithUrl_isNeedUserInfo(
    std::string url, bool isNeedUserInfo) {
    return ui::make<WebViewViewController>(std::move(url), isNeedUserInfo);
}

std::shared_ptr<WebViewViewController> WebViewViewController::initWithUrl_isNeedUserInfo_param(
    std::string url, bool isNeedUserInfo, std::optional<std::string> param) {
    return ui::make<WebViewViewController>(std::move(url), isNeedUserInfo, std::move(param));
}

// ---- Views ----

ui::Rect WebViewViewController::webViewFrame() const {
    // The height leaves out what the bar takes: on a screen 667 high, a bar of 64 would leave 603.
    const auto& screen = ui::Screen::main();
    return {0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight};
}

// Made on first use. The member is set before view() is called, so a nested call made while the
// view is being set up gets this web view instead of making a second one.
const std::shared_ptr<ui::WebView>& WebViewViewController::webView() {
    if (!webView_) {
        webView_ = ui::make<ui::WebView>(webViewFrame());
        webView_->setBackgroundColor(ui::Color::white());
        webView_->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(selfAs(this)));
        view()->addSubview(webView_);
    }
    return webView_;
}

const std::shared_ptr<WYWebProgressLayer>& WebViewViewController::progressLayer() {
    if (!progressLayer_) {
        const double width = ui::Screen::main().width();
        // Starting kProgressHeight above the bar's lower end makes the layer's bottom edge meet
        // the bar's.
        progressLayer_ = ui::make<WYWebProgressLayer>(
            ui::Rect{0, kNavigationBarHeight - kProgressHeight, width, kProgressHeight});
        view();  // the bar is made with the view
        navigationBG->addSubview(progressLayer_);
    }
    return progressLayer_;
}

// ---- Life cycle ----

void WebViewViewController::viewDidLoad() {
    // The order matters: script functions install only on a web view that exists and has a request
    // for an app host, so configJS comes after the start page is requested.
    BaseViewController::viewDidLoad();
    loadStartPage();
    resizeTitle();
    configJS();
}

void WebViewViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // A voice note recorded or played before leaves the session in play-and-record, which sends a page's
    // audio and video to the earpiece.
    av::AudioSession::shared().setCategory(av::AudioCategory::Playback);
}

void WebViewViewController::loadStartPage() {
    webView()->loadRequest(startRequest());
}

// Measures the title after each step down of one point. A title that first fits at 16 points is
// set to 18, 17 and then 16; one that does not fit at 13 stays at 13, since the loop ends there.
void WebViewViewController::resizeTitle() {
    if (!titleLabel) {
        return;
    }
    const double available = titleLabel->frame().size.width;
    double size = kLargestTitleSize;
    double width = FontSizeUtil::sizeOfString_withFont(titleLabel->text(), titleLabel->font()).width;
    while (width > available && size > kSmallestTitleSize) {
        size -= 1;
        titleLabel->setFont(ui::Font::system(size));
        width = FontSizeUtil::sizeOfString_withFont(titleLabel->text(), titleLabel->font()).width;
    }
}

void WebViewViewController::backBtnClicked() {
    const auto navigation = navigationController();
    // Presentation is tested before the page history, so a presented page closes at once even when
    // it could go back. The navigation controller is asked too, because it may be what was
    // presented, with this page inside it.
    const bool presented = presentingViewController() != nullptr ||
                           (navigation && navigation->presentingViewController() != nullptr);
    if (presented) {
        dismissViewController(true);
        return;
    }
    if (!navigation) {
        dismissViewController(true);
        return;
    }
    if (!isPop && webView()->canGoBack()) {
        if (!isSaveCache) {
            // Must come before goBack, so that the earlier page is not answered from responses
            // cached until now.
            net::URLCache::shared().removeAllCachedResponses();
        }
        webView()->goBack();
        return;
    }
    navigation->popViewController(true);
}

// ---- Navigation decisions ----

bool WebViewViewController::shouldStartLoad(ui::WebView&, const ui::URLRequest& request,
                                            ui::WebNavigationType) {
    LOG_DEBUG("{}", request.url);
    // Scheduled before the link is examined, so links that end up at the player count as
    // navigations too. The weak pointer lets the screen go away during the delay.
    os::dispatch_after(kConfigDelay, [weak = std::weak_ptr<WebViewViewController>(selfAs(this))] {
        const auto screen = weak.lock();
        if (!screen) {
            return;
        }
        // viewDidLoad has already called configJS for the first page, so the first delayed run
        // only clears the flag.
        if (screen->isFirstIn_) {
            screen->isFirstIn_ = false;
        } else {
            screen->configJS();
        }
    });
    const std::string marker = kVideoMarker;
    if (request.url.find(marker) != std::string::npos) {
        handleVideoLink(request.url.size() > marker.size() ? request.url.substr(marker.size())
                                                           : std::string());
        // False keeps the web view from loading the link itself.
        return false;
    }
    notifyNewWindow();
    return true;
}

// The extension must be exactly "flv" in lower case to open the player. Any other address loads
// url_ again through pageRequest, a GET without the start request's body.
void WebViewViewController::handleVideoLink(const std::string& rest) {
    if (rest.empty()) {
        notifyNewWindow();
        return;
    }
    if (webViewPathExtension(rest) == "flv") {
        presentVideoPlayer(rest);
        return;
    }
    webView()->loadRequest(pageRequest(url_));
}

void WebViewViewController::presentVideoPlayer(const std::string& address) {
    const auto player = ui::ClassRegistry::shared().create<VideoPlayerEntry>(kVideoPlayerClass);
    if (!player) {
        LOG_WARN("no video player to play {}", address);
        return;
    }
    player->presentFromViewController_withTitle_url(selfAs(this), std::nullopt, address);
}

void WebViewViewController::pushControllerNamed(const std::string& className,
                                                const std::function<void(ui::ViewController&)>& prepare) {
    const auto screen = ui::ClassRegistry::shared().createController(className);
    const auto navigation = navigationController();
    if (!screen || !navigation) {
        LOG_WARN("cannot open {}", className);
        return;
    }
    // The arguments are handed over before the push, so the screen has them by the time it is
    // shown.
    if (prepare) {
        prepare(*screen);
    }
    navigation->pushViewController(screen, true);
}

void WebViewViewController::notifyNewWindow() {
    if (const auto delegate = webDelegate.lock()) {
        delegate->onOpenNewWindow();
    }
}

void WebViewViewController::didStartLoad(ui::WebView&) {
    progressLayer()->startLoad();
}

// The title is set before resizing, because resizeTitle measures the label's current text.
void WebViewViewController::didFinishLoad(ui::WebView& webView) {
    progressLayer()->finishedLoad();
    setTitle(webView.stringByEvaluatingJavaScript("document.title"));
    resizeTitle();
}

// Ends the progress as a successful load does; otherwise the bar would stay as if still loading.
void WebViewViewController::didFailLoad(ui::WebView&, const std::string& error) {
    progressLayer()->finishedLoad();
    LOG_DEBUG("the page failed to load: {}", error);
}

// ---- Script bridges ----

bool WebViewViewController::isShowingAppPage() const {
    // Reads the member rather than webView(), so asking does not create a web view.
    if (!webView_) {
        return false;
    }
    const auto request = webView_->request();
    return request && isAppHostURL(request->url);
}

// Adds the screen's lifetime to the checks of setAppScriptFunction: a call arriving after the
// screen is gone does nothing, so the function is not run against a destroyed screen.
bool WebViewViewController::setScriptFunction(const std::string& name, ScriptFunction function) {
    return setAppScriptFunction(webView_, name,
                                [weak = std::weak_ptr<WebViewViewController>(selfAs(this)),
                                 function = std::move(function)](const std::vector<std::string>& arguments) {
                                    if (weak.lock()) {
                                        function(arguments);
                                    }
                                });
}

bool WebViewViewController::setAppScriptFunction(const std::shared_ptr<ui::WebView>& webView,
                                                 const std::string& name, ScriptFunction function) {
    const auto showsAppPage = [](const ui::WebView& shown) {
        const auto request = shown.request();
        return request && isAppHostURL(request->url);
    };
    if (!webView || !showsAppPage(*webView)) {
        const auto request = webView ? webView->request() : std::nullopt;
        LOG_WARN("no script function \"{}\" for a page of another host: {}", name,
                 request ? request->url : std::string("(none)"));
        return false;
    }
    // The web view is held weakly because its own script context keeps this function; a strong
    // pointer could keep the view alive through itself.
    auto call = [weak = std::weak_ptr<ui::WebView>(webView), name, showsAppPage,
                 function = std::move(function)](const std::vector<std::string>& arguments) {
        const auto shown = weak.lock();
        if (!shown) {
            return;
        }
        // Checked when the call runs, not when the script made it: a call queued from another
        // thread is refused if the page has meanwhile moved to another host.
        if (!showsAppPage(*shown)) {
            LOG_WARN("refused the script call \"{}\" from a page of another host", name);
            return;
        }
        function(arguments);
    };
    // The shared pointer lets a queued call keep the callable alive on its own. The script gets an
    // empty text in either case, as a queued call has not run yet when this returns.
    webView->scriptContext()->setFunction(
        name, [call = std::make_shared<decltype(call)>(std::move(call))](const std::vector<std::string>& arguments) {
            // The page's script may call from its own thread; screens and their state live on the main loop.
            if (os::isMainThread()) {
                (*call)(arguments);
            } else {
                os::dispatch_main([call, arguments] { (*call)(arguments); });
            }
            return std::string();
        });
    return true;
}

std::string WebViewViewController::firstArgument(const std::vector<std::string>& arguments) {
    return arguments.empty() ? std::string() : arguments.front();
}

// An address that cannot be parsed is refused like one of another scheme, such as "tel". Otherwise
// the result is the system opener's.
bool WebViewViewController::openOutside(const std::string& link) {
    const auto parts = net::URLParts::of(link);
    if (!parts || (parts->scheme != "http" && parts->scheme != "https")) {
        LOG_WARN("refused to open a link that is not a web address: {}", link);
        return false;
    }
    return os::URLOpener::shared().openURL(link);
}

}  // namespace lumesca
