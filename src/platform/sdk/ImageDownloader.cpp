/*
 * Fetches pictures by URL and gives one answer to everyone waiting for it. `pending_` maps a URL
 * to its request and waiters, and `tokens_` maps a waiter's token back to its URL; the two must
 * change together. download() adds to both, cancel(), cancelUnwanted() and finish() take away from
 * both, and a request left without waiters is cancelled. downloadNow() touches neither map.
 */
#include "platform/sdk/ImageDownloader.h"

#include <utility>

#include "platform/os/RunLoop.h"
#include "platform/os/URLOpener.h"
#include "platform/sdk/ImageCache.h"

namespace sdk {
namespace {

std::string imageDownloaderNotWebAddress(const std::string& url) {
    return "not a web address: " + url;
}

}  // namespace

void ImageDownloader::Waiter::hear(const Result& result) const {
    // The predicate is asked here, at delivery, so a caller that lost interest while the download
    // ran hears nothing.
    if (completion && wanted()) {
        completion(result);
    }
}

ImageDownloader& ImageDownloader::shared() {
    static ImageDownloader instance;
    return instance;
}

ImageDownloader::~ImageDownloader() {
    // The response callbacks hold `this`, and the client is shared and may live longer, so its
    // requests must end before this object does.
    if (client_) {
        for (const auto& [url, pending] : pending_) {
            client_->cancel(pending.request);
        }
    }
}

void ImageDownloader::setHttpClient(std::shared_ptr<net::HttpClient> client) {
    // Downloads of the old client would answer into a map that no longer knows them.
    if (client_) {
        for (const auto& [url, pending] : pending_) {
            client_->cancel(pending.request);
        }
    }
    // The dropped waiters are not told; their completions never run. The token and serial counters
    // keep counting, so an old token cannot match a later download.
    pending_.clear();
    tokens_.clear();
    client_ = std::move(client);
}

net::HttpClient& ImageDownloader::client() {
    if (!client_) {
        client_ = std::make_shared<net::HttpClient>();
    }
    return *client_;
}

std::optional<net::HttpRequest> ImageDownloader::requestFor(const std::string& url) const {
    const auto scheme = os::URLOpener::schemeOf(url);
    if (scheme != "http" && scheme != "https") {
        return std::nullopt;
    }
    auto request = net::HttpRequest::get(url);
    request.timeoutSeconds = kTimeoutSeconds;
    request.maxBodyBytes = kMaxPictureBytes;
    if (headersHook_) {
        const net::HttpHeaders extra = headersHook_();
        for (const auto& [name, value] : extra.fields()) {
            request.headers.set(name, value);
        }
    }
    return request;
}

ImageDownloader::Token ImageDownloader::download(const std::string& url, Completion completion) {
    const Token token = nextToken_++;
    Waiter waiter{token, std::move(completion), stillWantedHook_ ? stillWantedHook_() : StillWanted()};
    // The request is built, and the headers hook run, before it is known whether a download is
    // under way. A caller that joins one has its own request discarded, so the shared download
    // carries the first caller's headers.
    auto request = requestFor(url);
    if (!request) {
        // The failure is posted rather than called here, so the caller has its token before its
        // completion runs. That token is not in `tokens_`, so cancel() does not hold this report
        // back.
        os::dispatch_main([waiter = std::move(waiter), url] {
            waiter.hear({nullptr, {}, imageDownloaderNotWebAddress(url)});
        });
        return token;
    }
    tokens_.emplace(token, url);
    auto [entry, isNew] = pending_.try_emplace(url);
    entry->second.waiters.push_back(std::move(waiter));
    if (isNew) {
        // If a URL is cancelled as serial 1 and asked for again as serial 2, a late answer bearing
        // 1 is ignored by finish() instead of ending the new download.
        const auto serial = nextSerial_++;
        entry->second.serial = serial;
        // The downloader outlives its requests: its destructor and setHttpClient cancel them.
        entry->second.request =
            client().send(std::move(*request),
                          [this, url, serial](net::HttpResponse response) { finish(url, serial, response); });
    }
    return token;
}

ImageDownloader::Result ImageDownloader::downloadNow(const std::string& url) {
    auto request = requestFor(url);
    if (!request) {
        return {nullptr, {}, imageDownloaderNotWebAddress(url)};
    }
    // No Waiter is made here, so the still-wanted hook has no say in this result.
    return resultOf(client().fetch(std::move(*request), kTimeoutSeconds));
}

void ImageDownloader::cancel(Token token) {
    const auto found = tokens_.find(token);
    if (found == tokens_.end()) {
        return;
    }
    // The URL is copied because erasing the token destroys the string it refers to.
    const std::string url = found->second;
    tokens_.erase(found);
    const auto pending = pending_.find(url);
    if (pending == pending_.end()) {
        return;
    }
    std::erase_if(pending->second.waiters, [token](const Waiter& waiter) { return waiter.token == token; });
    // With two callers on one URL, the first cancel leaves the download running and the second
    // stops it.
    if (pending->second.waiters.empty()) {
        client().cancel(pending->second.request);
        pending_.erase(pending);
    }
}

void ImageDownloader::cancelUnwanted() {
    for (auto pending = pending_.begin(); pending != pending_.end();) {
        std::erase_if(pending->second.waiters, [this](const Waiter& waiter) {
            if (waiter.wanted()) {
                return false;
            }
            // The token goes with its waiter, so a later cancel() for it finds nothing and
            // returns.
            tokens_.erase(waiter.token);
            return true;
        });
        if (pending->second.waiters.empty()) {
            client().cancel(pending->second.request);
            // Erasing invalidates this iterator, so the loop goes on from the one erase() returns.
            pending = pending_.erase(pending);
        } else {
            ++pending;
        }
    }
}

ImageDownloader::Result ImageDownloader::resultOf(const net::HttpResponse& response) {
    if (response.error) {
        return {nullptr, {}, response.error->message};
    }
    if (!response.succeeded()) {
        return {nullptr, {}, "HTTP status " + std::to_string(response.status)};
    }
    auto picture = decodeImage(response.body);
    if (!picture) {
        // The bytes are kept beside the error, so a caller can still see what the server sent.
        return {nullptr, response.body, "not a picture"};
    }
    return {std::move(picture), response.body, std::nullopt};
}

void ImageDownloader::finish(const std::string& url, std::uint64_t serial,
                             const net::HttpResponse& response) {
    const auto pending = pending_.find(url);
    if (pending == pending_.end() || pending->second.serial != serial) {
        return;
    }
    // The waiters are moved out and both maps cleaned before any completion runs. A completion may
    // then ask for the same URL again and start a fresh download, without disturbing the loop
    // below.
    auto waiters = std::move(pending->second.waiters);
    pending_.erase(pending);
    for (const auto& waiter : waiters) {
        tokens_.erase(waiter.token);
    }
    // The picture is decoded once, and all the waiters are given the same result.
    const Result result = resultOf(response);
    for (const auto& waiter : waiters) {
        waiter.hear(result);
    }
}

}  // namespace sdk
