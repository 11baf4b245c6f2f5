/*
 * Shows one web page at a time in a scroll view and keeps the loads, history and script context
 * that go with it. New loads, reloads and moves back pass through start(), which asks the
 * delegate, replaces page and context, and hands the view to the application's page loader. Markup
 * for a plain request comes back through showFetchedPage(), and finishLoad() or failLoad() ends
 * the load. Layout turns the page's tap targets into controls laid over it, whose taps call a
 * script function or lead to another load or a place in the page.
 */
#include "platform/ui/WebView.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/os/RunLoop.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScriptContext.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebPage.h"
#include "platform/ui/WebPageAddress.h"
#include "platform/ui/WebPageCharset.h"
#include "platform/ui/WebPageScriptCall.h"

namespace ui {
namespace {

// The page a load shows, when it carries its markup.
std::unique_ptr<WebPage> webViewPage(const WebView::Load& load) {
    // An HTML string wins over data. Data of another type, like a plain request, gives null, and
    // the view then holds no page.
    if (load.html) {
        return std::make_unique<WebPage>(*load.html, load.request.url);
    }
    if (load.data && load.data->mimeType == "text/html") {
        const WebPageMarkup markup = webPageMarkup(load.data->data, load.data->textEncoding);
        return std::make_unique<WebPage>(markup.text, load.request.url, nullptr, markup.charset);
    }
    return nullptr;
}

// Lies over what answers a tap on the page, carrying its text, so a finger finds and taps it.
class WebPageTargetView final : public Control {
  public:
    WebPageTargetView(Rect frame, std::string text) : Control(frame), text_(std::move(text)) {}
    std::string displayedText() const override { return text_; }

  private:
    std::string text_;
};

}  // namespace

std::string WebView::userAgent() {
    static constexpr const char* kRegisteredKey = "UserAgent";
    return os::UserDefaults::standard()->stringForKey(kRegisteredKey).value_or(kDefaultUserAgent);
}

WebView::WebView(Rect frame) : View(frame) {}

WebView::~WebView() = default;

void WebView::init() {
    View::init();
    scrollView_ = make<ScrollView>(bounds());
    addSubview(scrollView_);
    context_ = std::make_shared<ScriptContext>();
}

void WebView::layoutSubviews() {
    scrollView_->setFrame(bounds());
    layoutPage();
}

void WebView::layoutPage() {
    if (page_) {
        scrollView_->setContentSize(page_->layout(bounds().size));
    }
    // Comes after the layout, since the targets' boxes are read from laid-out positions; without a
    // page it still removes the old controls.
    showTargets();
}

void WebView::showTargets() {
    for (const auto& shown : targetViews_) {
        shown->removeFromSuperview();
    }
    targetViews_.clear();
    if (!page_) {
        return;
    }
    for (const auto& target : page_->targets()) {
        const auto shared = std::make_shared<const WebPageTarget>(target);
        // A link broken over two lines has two boxes and so gets two controls, both sharing one
        // copy of the target.
        for (const Rect& box : target.boxes) {
            auto shown = make<WebPageTargetView>(box, target.text);
            // The view owns these controls, so a strong pointer to it here would be a cycle that
            // keeps it alive.
            shown->addAction(ControlEvent::TouchUpInside,
                             [weak = std::weak_ptr<WebView>(selfAs(this)), shared](Control&) {
                                 if (const auto web = weak.lock()) {
                                     web->tapTarget(*shared);
                                 }
                             });
            scrollView_->addSubview(shown);
            targetViews_.push_back(std::move(shown));
        }
    }
}

void WebView::tapTarget(const WebPageTarget& target) {
    if (target.request) {
        clickLink(*target.request, target.type);
        return;
    }
    const auto call = WebPageScriptCall::parse(target.script);
    // Only a script that parses as a single call to a function the current context has is run;
    // anything else is ignored.
    if (call && context_->hasFunction(call->function)) {
        context_->call(call->function, call->arguments);
    }
}

void WebView::showPage(std::unique_ptr<WebPage> page, std::string address) {
    page_ = std::move(page);
    pageAddress_ = std::move(address);
    // Makes refreshes still waiting for earlier pages stale: one scheduled at generation 3 finds 4
    // when it fires and does nothing.
    ++pageGeneration_;
    showTargets();
    const auto refresh = page_ ? page_->refresh() : std::nullopt;
    if (!refresh) {
        return;
    }
    os::dispatch_after(refresh->seconds, [weak = std::weak_ptr<WebView>(selfAs(this)),
                                          shown = pageGeneration_, url = refresh->url] {
        // Only while the page that asked for it is still the one shown.
        if (const auto web = weak.lock(); web && web->pageGeneration_ == shown) {
            if (url.empty()) {
                web->reload();
            } else {
                web->start({URLRequest{url}, std::nullopt}, WebNavigationType::Other, true);
            }
        }
    });
}

std::size_t WebView::pageNestingDepth() const {
    return page_ ? page_->nestingDepth() : 0;
}

void WebView::drawContent(Canvas& canvas) const {
    if (!page_) {
        return;
    }
    const Rect shown = bounds();
    page_->layout(shown.size);
    const Canvas::State& view = canvas.state();
    const Point offset = scrollView_->contentOffset();
    // The page is drawn shifted up by the scroll offset but clipped to the view: with the view at
    // y 100 and scrolled by 250, the page's top lands at -150.
    const Rect frameOnCanvas = shown.offsetBy(view.origin.x, view.origin.y);
    page_->draw(canvas, {{frameOnCanvas.x() - offset.x, frameOnCanvas.y() - offset.y},
                         view.clip.intersection(frameOnCanvas),
                         view.alpha});
}

bool WebView::start(Load load, WebNavigationType type, bool remember) {
    // The delegate calls below may drop the last outside reference to the view.
    const auto keepAlive = selfAs(this);
    if (auto listener = delegate(); listener && !listener->shouldStartLoad(*this, load.request, type)) {
        return false;
    }
    pageLoading_.reset();
    loads_.push_back(load);
    // Each accepted load adds one entry, so a changed count after didStartLoad shows that the
    // delegate began another load, and this one must not replace its loader handle.
    const std::size_t loadCount = loads_.size();
    // Reload and back pass false, as their entry is already in the history.
    if (remember) {
        history_.push_back(std::move(load));
    }
    loading_ = true;
    // Functions registered for the previous page are out of the new page's reach.
    context_ = std::make_shared<ScriptContext>();
    showPage(webViewPage(loads_.back()), loads_.back().request.url);
    scrollView_->setContentSize({});
    scrollView_->setContentOffset({0, 0});
    setNeedsLayout();
    if (auto listener = delegate()) {
        listener->didStartLoad(*this);
    }
    // The delegate may have started another load meanwhile, which has its own.
    if (loading_ && loads_.size() == loadCount) {
        const auto& loader = Application::shared().webPageLoader();
        pageLoading_ = loader ? loader->startLoading(keepAlive) : nullptr;
    }
    return true;
}

bool WebView::loadRequest(const URLRequest& request) {
    return start({request, std::nullopt}, WebNavigationType::Other, true);
}

bool WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    return start({{baseURL}, html}, WebNavigationType::Other, true);
}

bool WebView::loadData(DataContent content, const std::string& baseURL) {
    return start({{baseURL}, std::nullopt, std::move(content)}, WebNavigationType::Other, true);
}

bool WebView::clickLink(const URLRequest& request, WebNavigationType type) {
    if (page_ && type == WebNavigationType::LinkClicked && request.method == "GET" &&
        webPageIsPlaceInPage(request.url, pageAddress_)) {
        return showPlace(request);
    }
    return start({request, std::nullopt}, type, true);
}

// Scrolls to a fragment of the page already shown, with the delegate's consent but without a load
// or a history entry. A name the page lacks leaves the scroll position alone and still returns
// true.
bool WebView::showPlace(const URLRequest& request) {
    const auto keepAlive = selfAs(this);
    if (auto listener = delegate(); listener && !listener->shouldStartLoad(*this, request, WebNavigationType::LinkClicked)) {
        return false;
    }
    // Both the place's position and the lowest scroll offset depend on an up-to-date layout.
    layoutPage();
    if (const auto top = page_->placeTop(request.url.substr(request.url.find('#') + 1))) {
        const double lowest = scrollView_->maximumContentOffset().y;
        // With a lowest offset of 600, a place at 900 scrolls only to 600. The inner max keeps
        // clamp's upper bound from falling below its lower one.
        scrollView_->setContentOffset({scrollView_->contentOffset().x, std::clamp(*top, 0.0, std::max(lowest, 0.0))});
    }
    return true;
}

void WebView::reload() {
    if (!history_.empty()) {
        const Load current = history_.back();
        start(current, WebNavigationType::Reload, false);
    }
}

void WebView::stopLoading() {
    loading_ = false;
    pageLoading_.reset();
}

bool WebView::goBack() {
    if (!canGoBack()) {
        return false;
    }
    const Load previous = history_[history_.size() - 2];
    if (!start(previous, WebNavigationType::BackForward, false)) {
        return false;
    }
    // Dropped only once the load is accepted: from A, B, C the view loads B and keeps A, B, while
    // a refusal leaves all three.
    history_.pop_back();
    return true;
}

bool WebView::showFetchedPage(const std::string& html, const std::string& address,
                              std::shared_ptr<const WebPagePictureSet> pictures, const std::string& charset) {
    // Markup is taken only for a load in progress that brought none itself, so a late answer after
    // stopLoading() is refused.
    if (!loading_ || loads_.empty() || loads_.back().html || loads_.back().data) {
        return false;
    }
    std::string shownAddress = address.empty() ? loads_.back().request.url : address;
    auto page = std::make_unique<WebPage>(html, shownAddress, std::move(pictures), charset);
    showPage(std::move(page), std::move(shownAddress));
    setNeedsLayout();
    // Sets content size and tap controls at once instead of at the next layout pass. The load
    // stays open, and displayedText() empty, until finishLoad().
    layoutPage();
    return true;
}

std::string WebView::displayedText() const {
    return page_ && !loading_ ? page_->text() : std::string();
}

std::optional<URLRequest> WebView::request() const {
    if (history_.empty()) {
        return std::nullopt;
    }
    return history_.back().request;
}

void WebView::finishLoad() {
    if (!loading_) {
        return;
    }
    // Cleared before the delegate is told, so a load it starts from the callback keeps its own
    // loading state, and a second finish or failure is ignored.
    loading_ = false;
    if (auto listener = delegate()) {
        listener->didFinishLoad(*this);
    }
}

void WebView::failLoad(const std::string& error) {
    if (!loading_) {
        return;
    }
    loading_ = false;
    if (auto listener = delegate()) {
        listener->didFailLoad(*this, error);
    }
}

// Runs no script: it records the text, lets the responder answer first, then matches a few exact
// strings. Anything else gives an empty string.
std::string WebView::stringByEvaluatingJavaScript(const std::string& script) {
    scripts_.push_back(script);
    if (responder_) {
        if (auto answer = responder_(script)) {
            return *answer;
        }
    }
    if (script == "navigator.userAgent") {
        return kDefaultUserAgent;
    }
    if (script == "document.title" && page_) {
        return page_->title();
    }
    if (script == "document.body.offsetHeight" && page_) {
        // The height is measured at the view's present size, which may have changed since the last
        // layout.
        layoutPage();
        return std::to_string(page_->bodyHeight());
    }
    return "";
}

}  // namespace ui
