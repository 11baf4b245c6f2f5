#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/ImageCache.h"
#include "platform/sdk/ImageDownloader.h"

namespace sdk {

enum class ImageCacheType { None, Memory, Disk };

// What a load ended with: the picture or the error, for the URL that was asked for.
struct WebImageOutcome {
    ui::ImagePtr image;
    std::optional<std::string> error;
    ImageCacheType cacheType = ImageCacheType::None;
    std::string url;
};

// Looks a remote picture up in the image cache and, when it is not there, downloads it and keeps it.
// A picture in the cache is answered at once, without a request; a download is answered on the main loop.
// Main thread only.
class WebImageManager {
  public:
    using Completion = std::function<void(const WebImageOutcome& outcome)>;
    // A download's own token: a load the downloader drops for a caller no longer wanted leaves nothing here.
    using Token = ImageDownloader::Token;
    // The token of a load that was answered at once: there is nothing to cancel (the downloader's start at 1).
    static constexpr Token kAnsweredAtOnce = 0;

    static WebImageManager& shared();
    WebImageManager(ImageCache& cache, ImageDownloader& downloader)
        : cache_(cache), downloader_(downloader) {}

    ImageCache& cache() { return cache_; }
    ImageDownloader& downloader() { return downloader_; }

    // An empty URL fails at once.
    Token load(const std::string& url, Completion completion);
    // The picture at once: from the cache, else downloaded while the calling thread waits (up to the
    // downloader's time-out) and kept. None when nothing usable arrives.
    ui::ImagePtr loadNow(const std::string& url);
    void cancel(Token token);

  private:
    ImageCache& cache_;
    ImageDownloader& downloader_;
};

}  // namespace sdk
