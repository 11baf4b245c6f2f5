#include "HeadlessWebPages.h"

#include <vector>

#include "platform/os/Timer.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace lumesca::app {
namespace {

void collectLoadingTextPages(const std::shared_ptr<ui::View>& view,
                             std::vector<std::shared_ptr<ui::WebView>>& pages) {
    if (const auto web = std::dynamic_pointer_cast<ui::WebView>(view);
        web && web->isLoading() && !web->loads().empty()) {
        const auto& load = web->loads().back();
        if (load.html || load.data) {
            pages.push_back(web);
        }
    }
    for (const auto& subview : view->subviews()) {
        collectLoadingTextPages(subview, pages);
    }
}

}  // namespace

HeadlessWebPages::HeadlessWebPages()
    : timer_(os::Timer::scheduled(kCheckInterval, true, [](os::Timer&) { finishTextPages(); })) {}

HeadlessWebPages::~HeadlessWebPages() {
    timer_->invalidate();
}

int HeadlessWebPages::finishTextPages() {
    const auto window = ui::Window::keyWindow();
    if (!window) {
        return 0;
    }
    // Collected first: a finished page's delegate may reload or remove views while the tree is walked.
    std::vector<std::shared_ptr<ui::WebView>> pages;
    collectLoadingTextPages(window, pages);
    for (const auto& page : pages) {
        page->finishLoad();
    }
    return static_cast<int>(pages.size());
}

}  // namespace lumesca::app
