#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpHeaders.h"
#include "platform/ui/Image.h"

namespace sdk {

// Fetches remote pictures over HTTP(S) through the platform's HTTP client. Every request carries the
// headers the app's hook gives at that moment (the app adds its chat session fields there). Requests for a
// URL already on its way share the one download; each caller hears the outcome on the main loop, unless the
// app's other hook says, for that caller, that it is no longer wanted (the app ties each caller to the
// account it asked for, so a picture asked for by one account is never handed to the next). Main thread
// only.
class ImageDownloader {
  public:
    using HeadersHook = std::function<net::HttpHeaders()>;
    // Whether a caller still wants the outcome, asked just before its completion would run.
    using StillWanted = std::function<bool()>;
    // Gives, when a caller asks for a picture, the predicate that caller's outcome is checked by.
    using StillWantedHook = std::function<StillWanted()>;
    using Token = std::uint64_t;

    struct Result {
        ui::ImagePtr image;                // the decoded picture, or none
        std::string data;                  // the bytes as downloaded
        std::optional<std::string> error;  // why there is no picture
    };
    using Completion = std::function<void(const Result& result)>;

    static constexpr double kTimeoutSeconds = 15.0;
    // A picture larger than this is no picture a phone shows: its download stops there.
    static constexpr std::size_t kMaxPictureBytes = 16U * 1024U * 1024U;

    static ImageDownloader& shared();
    ImageDownloader() = default;
    ImageDownloader(const ImageDownloader&) = delete;
    ImageDownloader& operator=(const ImageDownloader&) = delete;
    ~ImageDownloader();

    // The client requests go through; by default one of its own over the network. Tests give one over a
    // recording transport to control the answers.
    void setHttpClient(std::shared_ptr<net::HttpClient> client);
    void setHeadersHook(HeadersHook hook) { headersHook_ = std::move(hook); }
    void setStillWantedHook(StillWantedHook hook) { stillWantedHook_ = std::move(hook); }

    // Starts or joins the download of `url` (http or https only; anything else fails). Returns the token
    // that cancels this caller's interest.
    Token download(const std::string& url, Completion completion);
    // The caller no longer hears of it; the download stops when no one is left waiting.
    void cancel(Token token);
    // Forgets every caller the still-wanted hook's predicate now turns away (the app calls it when an
    // account ends), and stops the downloads no one is left waiting for. A caller without a predicate, or
    // one that still wants its picture, keeps its download.
    void cancelUnwanted();
    // Downloads `url` at once, past the queue, blocking the calling thread until the answer or the time-out,
    // for the few callers that cannot wait for a loop turn. Shares nothing with downloads under way.
    Result downloadNow(const std::string& url);
    std::size_t activeDownloads() const { return pending_.size(); }

  private:
    struct Waiter {
        Token token;
        Completion completion;
        StillWanted stillWanted;  // none: always wanted

        // Runs the completion while the caller still wants it.
        void hear(const Result& result) const;
        bool wanted() const { return !stillWanted || stillWanted(); }
    };
    struct Pending {
        std::uint64_t serial = 0;  // tells this download from an earlier one of the same URL
        net::RequestId request = 0;
        std::vector<Waiter> waiters;
    };

    net::HttpClient& client();
    // The request for `url` with the hook's headers; none for anything but a web address.
    std::optional<net::HttpRequest> requestFor(const std::string& url) const;
    void finish(const std::string& url, std::uint64_t serial, const net::HttpResponse& response);
    static Result resultOf(const net::HttpResponse& response);

    std::shared_ptr<net::HttpClient> client_;
    HeadersHook headersHook_;
    StillWantedHook stillWantedHook_;
    std::map<std::string, Pending> pending_;
    std::map<Token, std::string> tokens_;
    Token nextToken_ = 1;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace sdk
