#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebPagePictures.h"
#include "platform/ui/WebRequest.h"

namespace ui {

class ScriptContext;
class ScrollView;
class WebPage;
struct WebPageTarget;
class WebView;

class WebViewDelegate {
  public:
    virtual ~WebViewDelegate() = default;
    virtual bool shouldStartLoad(WebView&, const URLRequest&, WebNavigationType) { return true; }
    virtual void didStartLoad(WebView&) {}
    virtual void didFinishLoad(WebView&) {}
    virtual void didFailLoad(WebView&, const std::string& /*error*/) {}
};

// A web page holder that shows the HTML it is given: loads are recorded and asked of the delegate, and each
// load it starts goes to the application's page loader (see WebPageLoader), which shows what it fetches and
// finishes or fails the load; with none installed the page's progress comes from the test. Scripts are
// answered by a responder the test installs, and each page has a script context of native functions the page
// can call. An HTML string, or data of type "text/html", is laid out at
// the view's width and drawn in its frame, scrolled by the scroll view, whose content size is the page's; a
// page loaded by its address shows nothing until its fetched markup is handed in (showFetchedPage).
//
// What answers a tap on the shown page (links, forms' submit buttons, elements with a click script) lies
// over it as a control carrying its text, so a finger finds and taps it as on a phone: a link or a form
// asks the delegate (link clicked, form submitted) and loads when it agrees; a click script that calls one
// of the script context's native functions with literal arguments calls it, and any other script is not
// run. A page that moves on by itself (meta refresh) does so after its delay, asking the delegate as any
// load (other); one that names no address to move to loads itself again (a reload).
class WebView : public View {
  public:
    // Bytes handed to the page as they are, with the type and text encoding they are read in.
    struct DataContent {
        std::string data;
        std::string mimeType;
        std::string textEncoding;
        bool operator==(const DataContent&) const = default;
    };
    // One load as asked for: a request, an HTML string with its base URL, or bytes with their base URL.
    struct Load {
        URLRequest request;
        std::optional<std::string> html;
        std::optional<DataContent> data = std::nullopt;
    };
    using ScriptResponder = std::function<std::optional<std::string>(const std::string& script)>;

    // The engine's own user agent, before the app appends its part.
    static constexpr const char* kDefaultUserAgent =
        "Mozilla/5.0 (iPhone; CPU iPhone OS 10_0 like Mac OS X) AppleWebKit/602.1.50 (KHTML, like Gecko) "
        "Mobile/14A346";

    // What every web view's loads go out with, as a phone's registered user agent: the standard defaults'
    // "UserAgent" when the app registered one, else the engine's own.
    static std::string userAgent();

    explicit WebView(Rect frame = {});
    ~WebView() override;
    void init() override;

    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }

    // Asks the delegate, then starts the load; false when the delegate refused it.
    bool loadRequest(const URLRequest& request);
    bool loadHTMLString(const std::string& html, const std::string& baseURL = "about:blank");
    bool loadData(DataContent content, const std::string& baseURL);
    void reload();
    void stopLoading();
    bool canGoBack() const { return history_.size() > 1; }
    bool goBack();

    const std::vector<Load>& loads() const { return loads_; }
    // The page being shown or loaded.
    std::optional<URLRequest> request() const;
    bool isLoading() const { return loading_; }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }

    // The markup fetched for the load by address under way, shown as the page of `address`, where its
    // server's reply came from after any redirects (the load's own address when empty): its relative
    // addresses resolve against it. `pictures` are those fetched for it, which go with the page. Its
    // scripts are not run. Showing it again makes the page look its
    // pictures up again. False, showing nothing, when no load by address is under way.
    // `charset` is the set the markup was read in (see webPageMarkup), which the page's forms and queries go
    // out in.
    bool showFetchedPage(const std::string& html, const std::string& address = {},
                         std::shared_ptr<const WebPagePictureSet> pictures = nullptr,
                         const std::string& charset = {});

    // The page, as the test plays it.
    void finishLoad();
    void failLoad(const std::string& error);
    // The person tapping a link (or a page script navigating): the delegate decides, as for any load. A link
    // to a place in the shown page (its address but for the fragment) scrolls there, loading nothing.
    bool clickLink(const URLRequest& request, WebNavigationType type = WebNavigationType::LinkClicked);

    // Scripts: answered by the responder; unless the responder says otherwise, "navigator.userAgent" answers
    // the engine's user agent, "document.title" the shown page's title and "document.body.offsetHeight" the
    // height of the shown page's body, laid out at the view's width; anything else unanswered gives "".
    std::string stringByEvaluatingJavaScript(const std::string& script);
    void setScriptResponder(ScriptResponder responder) { responder_ = std::move(responder); }
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }

    // The current page's script context; a new page starts with a fresh one.
    const std::shared_ptr<ScriptContext>& scriptContext() const { return context_; }

    // The text of the shown page's body, once its load has finished: what a person reads on the page.
    std::string displayedText() const override;
    void layoutSubviews() override;
    void drawContent(Canvas& canvas) const override;

    // The depth of the shown page's deepest element as handed to the layout engine; 0 without a page.
    std::size_t pageNestingDepth() const;

  private:
    bool start(Load load, WebNavigationType type, bool remember);
    // Makes `page`, the page of `address`, the one shown, and sets off its own move to another address when
    // it names one.
    void showPage(std::unique_ptr<WebPage> page, std::string address);
    // Scrolls the shown page to the place the request's fragment names, when the delegate agrees.
    bool showPlace(const URLRequest& request);
    // Lays the shown page out at the view's size, gives its scroll view the page's size and lays what
    // answers taps over it.
    void layoutPage();
    void showTargets();
    void tapTarget(const WebPageTarget& target);

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<ScrollView> scrollView_;
    std::vector<Load> loads_;
    std::vector<Load> history_;
    bool loading_ = false;
    bool scalesPageToFit_ = false;
    ScriptResponder responder_;
    std::vector<std::string> scripts_;
    std::shared_ptr<ScriptContext> context_;
    // The page drawn, when the load gave its markup.
    std::unique_ptr<WebPage> page_;
    // The address of the page shown, where its server's reply came from.
    std::string pageAddress_;
    // Counts the pages shown, so a page's delayed move knows whether it is still shown.
    std::size_t pageGeneration_ = 0;
    std::vector<std::shared_ptr<View>> targetViews_;
    // The page loader's work for the load under way.
    std::unique_ptr<WebPageLoader::Loading> pageLoading_;
};

}  // namespace ui
