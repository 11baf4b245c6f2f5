#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/Transport.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/ui/WebPageLoader.h"

namespace net {
class HttpClient;
struct HttpResponse;
}  // namespace net

namespace ui {
class WebView;
}

namespace lumesca::app {

// The headless phone's fetching of pages that web views load by their http or https address, for a run of
// the executable. The page is asked of its server through the HTTP client with the app's registered user
// agent (the exchange runs on the client's worker thread, its reply comes back on the main loop), and
// whatever the server answered shows as a phone's web view shows it, as the page of the address the reply
// came from after any redirects: markup (an error page's too) as the page, a text document as its text, a
// picture as the picture. The page shows at once; the pictures it names that the app has none of (the first
// kMaxPagePictures) are downloaded as a browser would, with no credential of the app's own (the shared image
// downloader's session fields stay with the app's own servers), kept with the page (not in the app's image
// catalogue: they go when the page goes) and shown as each arrives; then the load finishes, as a phone's does
// once a page and its pictures are in. Only a page that cannot be had (no connection, a time-out, a reply
// larger than kMaxPageBytes) fails its load with an error text. A load replaced or stopped before its reply
// arrives is let go (its loading let go of): nothing of its reply is shown.
//
// Page scripts are not run: the page shows as its markup and styles say. Main thread only.
class HeadlessPageFetches {
  public:
    // As long as a phone's web view waits for a page before it gives up.
    static constexpr double kPageTimeoutSeconds = 60.0;
    // The largest page reply read; a larger one fails its load.
    static constexpr std::size_t kMaxPageBytes = 8U * 1024U * 1024U;
    // The most pictures one page fetches.
    static constexpr std::size_t kMaxPagePictures = 200;

    explicit HeadlessPageFetches(std::shared_ptr<net::HttpClient> client,
                                 double pageTimeoutSeconds = kPageTimeoutSeconds);
    HeadlessPageFetches(const HeadlessPageFetches&) = delete;
    HeadlessPageFetches& operator=(const HeadlessPageFetches&) = delete;
    ~HeadlessPageFetches();

    // Starts fetching the load under way in `web` when it is a load by a web address; nothing when there is
    // nothing to fetch. Letting go of what it gives cancels what the fetch still waits for.
    std::unique_ptr<ui::WebPageLoader::Loading> fetch(const std::shared_ptr<ui::WebView>& web);
    std::size_t pendingCount() const { return fetches_.size(); }

  private:
    struct Fetch;
    class FetchLoading;

    // The fetch's web view while the load it was started for is still the one under way.
    static std::shared_ptr<ui::WebView> currentView(const Fetch& fetch);
    void pageArrived(const std::shared_ptr<Fetch>& fetch, const net::HttpResponse& response);
    void pictureArrived(const std::shared_ptr<Fetch>& fetch);
    void showAndFinish(const std::shared_ptr<Fetch>& fetch, ui::WebView& web);
    // Forgets the fetch, cancelling what it still waits for.
    void forget(const std::shared_ptr<Fetch>& fetch);

    std::shared_ptr<net::HttpClient> client_;
    // The page's own, with no headers of the app's.
    sdk::ImageDownloader pictures_;
    double pageTimeoutSeconds_;
    std::vector<std::shared_ptr<Fetch>> fetches_;
};

}  // namespace lumesca::app
