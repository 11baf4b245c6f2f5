#include "HeadlessPageFetches.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "HeadlessPageMarkup.h"
#include "platform/sdk/ImageCache.h"

#include "platform/net/HttpClient.h"
#include "platform/net/TextCharset.h"
#include "platform/os/URLOpener.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/ui/WebPage.h"
#include "platform/ui/WebPageCharset.h"
#include "platform/ui/WebView.h"

namespace lumesca::app {
namespace {

bool headlessPageIsWebAddress(const std::string& url) {
    const std::string scheme = os::URLOpener::schemeOf(url);
    return scheme == "http" || scheme == "https";
}

net::HttpRequest headlessPageRequest(const ui::URLRequest& asked, double timeoutSeconds) {
    net::HttpRequest request = net::equalsIgnoringCase(asked.method, "POST")
                                   ? net::HttpRequest::postRaw(asked.url, asked.body)
                                   : net::HttpRequest::get(asked.url);
    for (const auto& [name, value] : asked.headers) {
        request.headers.set(name, value);
    }
    if (!request.headers.contains("User-Agent")) {
        request.headers.set("User-Agent", ui::WebView::userAgent());
    }
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = HeadlessPageFetches::kMaxPageBytes;
    return request;
}

std::string headlessPageFailure(const net::HttpError& error) {
    return fmt::format("{}: {}", net::toString(error.kind), error.message);
}

// The markup that shows a reply as a phone's web view shows it, whatever its status: markup as it is, in the
// character set the reply declares or else the one the markup names for itself (see webPageMarkup), a
// text document as its text, in the set the reply declares (bytes not of that set are shown as they are),
// and a picture as the picture, put among the page's pictures under the reply's address; nothing for a reply
// of another kind (a file the page holder does not draw).
std::optional<ui::WebPageMarkup> headlessPageMarkup(const net::HttpResponse& response,
                                              ui::WebPagePictureSet& pictures) {
    const std::string type = response.mimeType();
    if (type.empty() || type == "text/html" || type == "application/xhtml+xml") {
        return ui::webPageMarkup(response.body,
                                     net::charsetOfContentType(response.contentType()).value_or(""));
    }
    if (type.starts_with("text/")) {
        return ui::WebPageMarkup{headlessPlainTextMarkup(response.utf8Body().value_or(response.body)), {}};
    }
    if (type.starts_with("image/")) {
        const auto picture = sdk::decodeImage(response.body);
        if (!picture || !picture->hasBitmap()) {
            return std::nullopt;
        }
        pictures[response.url] = picture;
        return ui::WebPageMarkup{headlessPictureMarkup(response.url), {}};
    }
    return std::nullopt;
}

}  // namespace

struct HeadlessPageFetches::Fetch {
    std::weak_ptr<ui::WebView> web;
    // The web view's count of loads when this one started: a later load makes it stale.
    std::size_t loadCount = 0;
    std::optional<net::RequestId> page;
    ui::WebPageMarkup markup;
    // Where the page's reply came from, after any redirects.
    std::string address;
    // The pictures fetched for the page, which go with it.
    std::shared_ptr<ui::WebPagePictureSet> pictureSet = std::make_shared<ui::WebPagePictureSet>();
    std::vector<sdk::ImageDownloader::Token> pictures;
    std::size_t picturesLeft = 0;
};

// The fetch's part in the load under way: the fetch goes with it.
class HeadlessPageFetches::FetchLoading final : public ui::WebPageLoader::Loading {
  public:
    FetchLoading(HeadlessPageFetches& owner, const std::shared_ptr<Fetch>& fetch) : owner_(owner), fetch_(fetch) {}
    FetchLoading(const FetchLoading&) = delete;
    FetchLoading& operator=(const FetchLoading&) = delete;
    // A fetch still held is still in its owner's list, so the owner is still there.
    ~FetchLoading() override {
        if (const auto fetch = fetch_.lock()) {
            owner_.forget(fetch);
        }
    }

  private:
    HeadlessPageFetches& owner_;
    std::weak_ptr<Fetch> fetch_;
};

HeadlessPageFetches::HeadlessPageFetches(std::shared_ptr<net::HttpClient> client, double pageTimeoutSeconds)
    : client_(std::move(client)), pageTimeoutSeconds_(pageTimeoutSeconds) {
    pictures_.setHttpClient(client_);
}

HeadlessPageFetches::~HeadlessPageFetches() {
    while (!fetches_.empty()) {
        forget(fetches_.back());
    }
}

std::shared_ptr<ui::WebView> HeadlessPageFetches::currentView(const Fetch& fetch) {
    auto web = fetch.web.lock();
    if (!web || !web->isLoading() || web->loads().size() != fetch.loadCount) {
        return nullptr;
    }
    return web;
}

std::unique_ptr<ui::WebPageLoader::Loading> HeadlessPageFetches::fetch(const std::shared_ptr<ui::WebView>& web) {
    if (!web->isLoading() || web->loads().empty()) {
        return nullptr;
    }
    const auto& load = web->loads().back();
    if (load.html || load.data || !headlessPageIsWebAddress(load.request.url)) {
        return nullptr;
    }
    auto fetch = std::make_shared<Fetch>();
    fetch->web = web;
    fetch->loadCount = web->loads().size();
    fetches_.push_back(fetch);
    // The fetch lives in fetches_ for as long as this object does, so a completion that still finds it may
    // use `this`.
    fetch->page = client_->send(headlessPageRequest(load.request, pageTimeoutSeconds_),
                                [this, weak = std::weak_ptr<Fetch>(fetch)](net::HttpResponse response) {
                                    if (const auto under = weak.lock()) {
                                        pageArrived(under, response);
                                    }
                                });
    return std::make_unique<FetchLoading>(*this, fetch);
}

void HeadlessPageFetches::pageArrived(const std::shared_ptr<Fetch>& fetch,
                                      const net::HttpResponse& response) {
    fetch->page.reset();
    const auto web = currentView(*fetch);
    if (!web) {
        forget(fetch);
        return;
    }
    if (response.error) {
        forget(fetch);
        web->failLoad(headlessPageFailure(*response.error));
        return;
    }
    auto markup = headlessPageMarkup(response, *fetch->pictureSet);
    if (!markup) {
        forget(fetch);
        web->finishLoad();
        return;
    }
    fetch->markup = std::move(*markup);
    fetch->address = response.url;
    // Shown at once, the pictures it names filling in as they arrive; its load finishes once they are in.
    web->showFetchedPage(fetch->markup.text, fetch->address, fetch->pictureSet, fetch->markup.charset);
    ui::WebPage page(fetch->markup.text, fetch->address, fetch->pictureSet, fetch->markup.charset);
    page.layout(web->bounds().size);
    auto missing = page.missingWebPictures();
    if (missing.size() > kMaxPagePictures) {
        missing.resize(kMaxPagePictures);
    }
    if (missing.empty()) {
        showAndFinish(fetch, *web);
        return;
    }
    fetch->picturesLeft = missing.size();
    for (const auto& address : missing) {
        fetch->pictures.push_back(pictures_.download(
            address,
            [this, address, weak = std::weak_ptr<Fetch>(fetch)](const sdk::ImageDownloader::Result& result) {
                const auto under = weak.lock();
                if (!under) {
                    return;
                }
                if (result.image && result.image->hasBitmap()) {
                    (*under->pictureSet)[address] = result.image;
                }
                pictureArrived(under);
            }));
    }
}

void HeadlessPageFetches::pictureArrived(const std::shared_ptr<Fetch>& fetch) {
    const auto web = currentView(*fetch);
    if (!web) {
        forget(fetch);
        return;
    }
    if (--fetch->picturesLeft > 0) {
        web->showFetchedPage(fetch->markup.text, fetch->address, fetch->pictureSet, fetch->markup.charset);
        return;
    }
    showAndFinish(fetch, *web);
}

void HeadlessPageFetches::showAndFinish(const std::shared_ptr<Fetch>& fetch, ui::WebView& web) {
    forget(fetch);
    // A picture that could not be had stays out of the page.
    web.showFetchedPage(fetch->markup.text, fetch->address, fetch->pictureSet, fetch->markup.charset);
    web.finishLoad();
}

void HeadlessPageFetches::forget(const std::shared_ptr<Fetch>& fetch) {
    if (fetch->page) {
        client_->cancel(*fetch->page);
        fetch->page.reset();
    }
    for (const auto token : fetch->pictures) {
        pictures_.cancel(token);
    }
    fetch->pictures.clear();
    std::erase(fetches_, fetch);
}

}  // namespace lumesca::app
