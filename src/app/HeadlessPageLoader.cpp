/*
 * Sorts the load under way in a web view by where its page comes from: text and file pages
 * complete in a task posted to the main loop, and what is left goes to the page fetches. The
 * caller gets a handle to keep for as long as it wants the load. The posted task holds only weak
 * references, so a web view or handle that is gone by then makes it do nothing.
 */
#include "HeadlessPageLoader.h"

#include <functional>

#include "HeadlessFilePages.h"
#include "HeadlessPageFetches.h"
#include "platform/net/HttpClient.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/WebView.h"

namespace lumesca::app {
namespace {

// A load that completes on the main loop's next turn, unless it is let go of first.
class HeadlessNextTurnLoading final : public ui::WebPageLoader::Loading {
  public:
    HeadlessNextTurnLoading(const std::shared_ptr<ui::WebView>& web, std::function<void(ui::WebView&)> complete) {
        os::dispatch_main([web = std::weak_ptr<ui::WebView>(web), complete = std::move(complete),
                           wanted = std::weak_ptr<bool>(wanted_)] {
            const auto shown = web.lock();
            if (shown && !wanted.expired() && shown->isLoading()) {
                complete(*shown);
            }
        });
    }

  private:
    // The value is not read: the posted task only asks whether it has expired, which happens when
    // this handle is destroyed.
    std::shared_ptr<bool> wanted_ = std::make_shared<bool>(true);
};

}  // namespace

HeadlessPageLoader::HeadlessPageLoader(std::shared_ptr<net::HttpClient> client)
    : fetches_(std::make_unique<HeadlessPageFetches>(std::move(client))) {}

HeadlessPageLoader::~HeadlessPageLoader() = default;

std::unique_ptr<ui::WebPageLoader::Loading> HeadlessPageLoader::startLoading(
    const std::shared_ptr<ui::WebView>& web) {
    // The last load is read below, which needs a list that is not empty, so null goes back here
    // when there is none.
    if (!web->isLoading() || web->loads().empty()) {
        return nullptr;
    }
    const auto& load = web->loads().back();
    if (load.html || load.data) {
        return std::make_unique<HeadlessNextTurnLoading>(web, [](ui::WebView& shown) { shown.finishLoad(); });
    }
    if (HeadlessFilePages::isFileLoad(*web)) {
        return std::make_unique<HeadlessNextTurnLoading>(web, &HeadlessFilePages::open);
    }
    return fetches_->fetch(web);
}

InstalledHeadlessPageLoader::InstalledHeadlessPageLoader(std::shared_ptr<net::HttpClient> client) {
    ui::Application::shared().setWebPageLoader(std::make_shared<HeadlessPageLoader>(std::move(client)));
}

InstalledHeadlessPageLoader::~InstalledHeadlessPageLoader() {
    ui::Application::shared().setWebPageLoader(nullptr);
}

}  // namespace lumesca::app
