#include "platform/ui/WebView.h"

#include "platform/ui/ScriptContext.h"
#include "platform/ui/ScrollView.h"

namespace ui {

void WebView::init() {
    View::init();
    scrollView_ = make<ScrollView>(bounds());
    addSubview(scrollView_);
    context_ = std::make_shared<ScriptContext>();
}

void WebView::layoutSubviews() {
    scrollView_->setFrame(bounds());
}

bool WebView::start(Load load, WebNavigationType type, bool remember) {
    const auto keepAlive = selfAs(this);
    if (auto listener = delegate(); listener && !listener->shouldStartLoad(*this, load.request, type)) {
        return false;
    }
    loads_.push_back(load);
    if (remember) {
        history_.push_back(std::move(load));
    }
    loading_ = true;
    context_ = std::make_shared<ScriptContext>();
    scrollView_->setContentOffset({0, 0});
    if (auto listener = delegate()) {
        listener->didStartLoad(*this);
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
    return start({request, std::nullopt}, type, true);
}

void WebView::reload() {
    if (!history_.empty()) {
        const Load current = history_.back();
        start(current, WebNavigationType::Reload, false);
    }
}

void WebView::stopLoading() {
    loading_ = false;
}

bool WebView::goBack() {
    if (!canGoBack()) {
        return false;
    }
    const Load previous = history_[history_.size() - 2];
    if (!start(previous, WebNavigationType::BackForward, false)) {
        return false;
    }
    history_.pop_back();
    return true;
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

std::string WebView::stringByEvaluatingJavaScript(const std::string& script) {
    scripts_.push_back(script);
    if (responder_) {
        if (auto answer = responder_(script)) {
            return *answer;
        }
    }
    return script == "navigator.userAgent" ? kDefaultUserAgent : "";
}

}  // namespace ui
