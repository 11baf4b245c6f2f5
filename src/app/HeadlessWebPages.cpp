#include "HeadlessWebPages.h"

#include <vector>

#include "HeadlessFilePages.h"
#include "HeadlessPageFetches.h"
#include "platform/net/HttpClient.h"
#include "platform/os/Timer.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace lumesca::app {
namespace {

void collectLoadingPages(const std::shared_ptr<ui::View>& view,
                         std::vector<std::shared_ptr<ui::WebView>>& pages) {
    if (const auto web = std::dynamic_pointer_cast<ui::WebView>(view);
        web && web->isLoading() && !web->loads().empty()) {
        pages.push_back(web);
    }
    for (const auto& subview : view->subviews()) {
        collectLoadingPages(subview, pages);
    }
}

// Collected first: a finished page's delegate may reload or remove views while the tree is walked.
std::vector<std::shared_ptr<ui::WebView>> shownLoadingPages() {
    std::vector<std::shared_ptr<ui::WebView>> pages;
    if (const auto window = ui::Window::keyWindow()) {
        collectLoadingPages(window, pages);
    }
    return pages;
}

bool isTextPage(const ui::WebView& web) {
    const auto& load = web.loads().back();
    return load.html || load.data;
}

}  // namespace

HeadlessWebPages::HeadlessWebPages() : HeadlessWebPages(std::make_shared<net::HttpClient>()) {}

HeadlessWebPages::HeadlessWebPages(std::shared_ptr<net::HttpClient> client)
    : fetches_(std::make_unique<HeadlessPageFetches>(std::move(client))),
      timer_(os::Timer::scheduled(kCheckInterval, true, [this](os::Timer&) { check(); })) {}

HeadlessWebPages::~HeadlessWebPages() {
    timer_->invalidate();
}

int HeadlessWebPages::finishTextPages() {
    int finished = 0;
    for (const auto& page : shownLoadingPages()) {
        // An earlier page's delegate may have moved this one on.
        if (page->isLoading() && isTextPage(*page)) {
            page->finishLoad();
            ++finished;
        }
    }
    return finished;
}

void HeadlessWebPages::check() {
    finishTextPages();
    fetches_->dropStale();
    for (const auto& page : shownLoadingPages()) {
        // Each asks whether the page is still loading: an earlier page's delegate may have moved it on.
        if (HeadlessFilePages::isFileLoad(*page)) {
            HeadlessFilePages::open(*page);
        } else {
            fetches_->fetch(page);
        }
    }
}

}  // namespace lumesca::app
