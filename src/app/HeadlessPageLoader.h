#pragma once

#include <memory>

#include "platform/ui/WebPageLoader.h"

namespace net {
class HttpClient;
}

namespace lumesca::app {

class HeadlessPageFetches;

// The headless phone's page loader, which every web view of a run of the executable loads through, shown or
// not, in whatever screen. A page handed to a web view as its text (an HTML string or data) is laid out as
// soon as it is shown, so its load finishes a moment after it starts, as a phone's would, and the screens that
// size themselves from the finished page do so. A page asked for by its http or https address is fetched from
// its server (see HeadlessPageFetches) and finishes, or fails, when its reply is in; a page of a file of the
// phone opens from it (see HeadlessFilePages), a moment after it starts. Pages of other addresses stay
// loading. Main thread only.
class HeadlessPageLoader final : public ui::WebPageLoader {
  public:
    // Pages and their pictures fetched over the network through `client`.
    explicit HeadlessPageLoader(std::shared_ptr<net::HttpClient> client);
    HeadlessPageLoader(const HeadlessPageLoader&) = delete;
    HeadlessPageLoader& operator=(const HeadlessPageLoader&) = delete;
    ~HeadlessPageLoader() override;

    std::unique_ptr<Loading> startLoading(const std::shared_ptr<ui::WebView>& web) override;

  private:
    std::unique_ptr<HeadlessPageFetches> fetches_;
};

// The application's page loader for as long as it lives: a headless one over `client`.
class InstalledHeadlessPageLoader {
  public:
    explicit InstalledHeadlessPageLoader(std::shared_ptr<net::HttpClient> client);
    InstalledHeadlessPageLoader(const InstalledHeadlessPageLoader&) = delete;
    InstalledHeadlessPageLoader& operator=(const InstalledHeadlessPageLoader&) = delete;
    ~InstalledHeadlessPageLoader();
};

}  // namespace lumesca::app
