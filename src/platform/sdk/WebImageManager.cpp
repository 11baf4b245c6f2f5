/*
 * Puts the image cache in front of the downloader, with the URL as key. load tries memory, then
 * disk, then a download, and reports through its completion; loadNow makes one cache lookup and
 * otherwise waits for the download. Both hand a downloaded picture to the cache together with its
 * data.
 */
#include "platform/sdk/WebImageManager.h"

#include <utility>

namespace sdk {

WebImageManager& WebImageManager::shared() {
    static WebImageManager instance(ImageCache::shared(), ImageDownloader::shared());
    return instance;
}

WebImageManager::Token WebImageManager::load(const std::string& url, Completion completion) {
    if (url.empty()) {
        if (completion) {
            completion({nullptr, "no address", ImageCacheType::None, url});
        }
        return kAnsweredAtOnce;
    }
    if (auto held = cache_.imageFromMemory(url)) {
        // The completion runs before load returns, so the caller does not have the token yet when
        // it hears the answer.
        if (completion) {
            completion({std::move(held), std::nullopt, ImageCacheType::Memory, url});
        }
        return kAnsweredAtOnce;
    }
    if (auto stored = cache_.imageFromDisk(url)) {
        if (completion) {
            completion({std::move(stored), std::nullopt, ImageCacheType::Disk, url});
        }
        return kAnsweredAtOnce;
    }
    // The manager is a named singleton or outlives its loads (callers cancel before it goes).
    return downloader_.download(
        url, [this, url, completion = std::move(completion)](const ImageDownloader::Result& result) {
            // Stored before the completion runs, so a completion that asks for the same URL looks
            // in a cache already given the picture. A failed download stores nothing.
            if (result.image) {
                cache_.store(url, result.image, result.data);
            }
            if (completion) {
                completion({result.image, result.error, ImageCacheType::None, url});
            }
        });
}

ui::ImagePtr WebImageManager::loadNow(const std::string& url) {
    if (url.empty()) {
        return nullptr;
    }
    if (auto held = cache_.image(url)) {
        return held;
    }
    const auto result = downloader_.downloadNow(url);
    if (result.image) {
        cache_.store(url, result.image, result.data);
    }
    return result.image;
}

void WebImageManager::cancel(Token token) {
    if (token != kAnsweredAtOnce) {
        downloader_.cancel(token);
    }
}

}  // namespace sdk
