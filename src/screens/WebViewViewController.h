#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/WebView.h"
#include "screens/BaseViewController.h"
#include "screens/WebViewViewControllerDelegate.h"

namespace lumesca {

class WYWebProgressLayer;

// The in-app web page: one web view below the screen's own bar, a thin progress bar along the bar's bottom
// edge, and the page's title in the bar. The page is opened with a plain GET, or, for pages that must know
// the user, with a form POST carrying the user's signed ads token. A link starting with "playvideo:*&%5E"
// asks for the native video player instead of loading.
//
// Subclasses install their script bridge in configJS, which runs once the first page starts loading and
// again 0.8 s after each later navigation starts. Bridges answer only pages of the app's own servers:
// install functions with setScriptFunction, which refuses calls from any other host. Main thread only.
class WebViewViewController : public BaseViewController, public ui::WebViewDelegate {
  public:
    static constexpr double kConfigDelay = 0.8;
    static constexpr double kProgressHeight = 3;
    static constexpr double kLargestTitleSize = 19;
    static constexpr double kSmallestTitleSize = 13;
    static constexpr const char* kVideoMarker = "playvideo:*&%5E";
    static constexpr const char* kVideoPlayerClass = "IJKPlayerController";

    explicit WebViewViewController(std::string url = {}, bool isNeedUserInfo = false,
                                   std::optional<std::string> param = std::nullopt);
    ~WebViewViewController() override;
    void init() override;

    static std::shared_ptr<WebViewViewController> initWithUrl(std::string url);
    static std::shared_ptr<WebViewViewController> initWithUrl_isNeedUserInfo(std::string url,
                                                                             bool isNeedUserInfo);
    static std::shared_ptr<WebViewViewController> initWithUrl_isNeedUserInfo_param(
        std::string url, bool isNeedUserInfo, std::optional<std::string> param);

    // The POST body: with user information, "extend=..&origin=..&sig=.." (each value escaped) and, when a
    // param is given, "&" and the param as it is; without, the param itself.
    static std::optional<std::string> getRequestBody_isNeedUserInfo(const std::optional<std::string>& param,
                                                                    bool isNeedUserInfo);
    // A plain GET of the address with the user agent every web view of the app sends (the "UserAgent"
    // default).
    static ui::URLRequest pageRequest(const std::string& url);

    // ---- Life cycle and bar ----
    void viewDidLoad() override;
    // Each appearance plays through the speaker: the shared audio session goes back to playback.
    // Subclasses that handle the appearance call up to this.
    void viewWillAppear(bool animated) override;
    // Steps back through the page history before leaving, unless isPop; a presented page is dismissed.
    void backBtnClicked() override;
    // Lowers the bar title's font from 19 points, down to 13, until the title fits.
    void resizeTitle();
    // The script hook: nothing here.
    virtual void configJS() {}

    // ---- The web view's delegate ----
    bool shouldStartLoad(ui::WebView& webView, const ui::URLRequest& request,
                         ui::WebNavigationType navigationType) override;
    void didStartLoad(ui::WebView& webView) override;
    void didFinishLoad(ui::WebView& webView) override;
    void didFailLoad(ui::WebView& webView, const std::string& error) override;

    // ---- Properties ----
    const std::string& url() const { return url_; }
    const std::optional<std::string>& param() const { return param_; }
    const std::shared_ptr<ui::WebView>& webView();
    const std::shared_ptr<WYWebProgressLayer>& progressLayer();
    std::weak_ptr<WebViewViewControllerDelegate> webDelegate;
    // Set by openers of applications' pages; the page itself does not use it.
    std::string appToken;
    bool isPop = false;
    // When false, stepping back in the page history first empties the shared URL cache.
    bool isSaveCache = true;
    bool isFirstIn() const { return isFirstIn_; }

    // ---- Script bridges ----
    // Whether an address is on one of the app's own servers (the terminal gateway, the API server, the
    // legacy interfaces server), by host alone: those servers speak plain HTTP.
    static bool isAppHostURL(std::string_view url);
    // Whether the page shown now comes from one of them.
    bool isShowingAppPage() const;
    // Puts a native function into the current page's script context. A call runs `function` with the
    // page's arguments only while the page shown is still one of the app's; otherwise it is refused and
    // logged. Installs nothing on a page of another host. A call made off the main thread runs on the main
    // loop, after the calls made before it.
    using ScriptFunction = std::function<void(const std::vector<std::string>& arguments)>;
    bool setScriptFunction(const std::string& name, ScriptFunction function);
    // The same for any web view (screens that hold one of their own): installs only on a page of the app's
    // hosts, refuses each call made once a page of another host shows, and runs calls on the main loop.
    static bool setAppScriptFunction(const std::shared_ptr<ui::WebView>& webView, const std::string& name,
                                     ScriptFunction function);
    // The first argument of a script call as text; empty when the page passed none.
    static std::string firstArgument(const std::vector<std::string>& arguments);
    // Hands a web link to the system to open outside the app; anything but http and https is refused and
    // logged. Whether it was handed over.
    static bool openOutside(const std::string& link);

  protected:
    // Makes a screen by class name, lets `prepare` hand it its arguments and pushes it onto this page's
    // stack, animated; nothing but a log line when the class is not there.
    void pushControllerNamed(const std::string& className,
                             const std::function<void(ui::ViewController&)>& prepare = {});
    // Presents the video player over this page; nothing but a log line when there is none.
    void presentVideoPlayer(const std::string& address);
    // The web view's frame: below the bar, to the bottom of the screen.
    ui::Rect webViewFrame() const;
    // Loads the request the screen was made for (GET, or POST with the body).
    void loadStartPage();
    ui::URLRequest startRequest() const;

  private:
    void notifyNewWindow();
    void handleVideoLink(const std::string& rest);

    std::string url_;
    bool isNeedUserInfo_ = false;
    std::optional<std::string> givenParam_;
    std::optional<std::string> param_;
    bool isFirstIn_ = true;
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<WYWebProgressLayer> progressLayer_;
};

}  // namespace lumesca
