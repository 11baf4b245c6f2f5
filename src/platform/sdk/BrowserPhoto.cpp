/*
 * Loads one picture from memory, a file or the web and tells everyone who asked once the result is
 * known. Callers wait in one list while a single request runs, and finishLoad settles the state
 * before calling them. A known result, picture or failure, is kept and answers later calls at
 * once.
 */
#include "platform/sdk/BrowserPhoto.h"

#include <utility>

#include "platform/os/Files.h"
#include "platform/sdk/ImageCache.h"

namespace sdk {

std::shared_ptr<BrowserPhoto> BrowserPhoto::withImage(ui::ImagePtr image) {
    auto photo = std::make_shared<BrowserPhoto>(Token{});
    photo->image_ = std::move(image);
    // A null picture counts as a failed load from the start.
    photo->failed_ = photo->image_ == nullptr;
    return photo;
}

std::shared_ptr<BrowserPhoto> BrowserPhoto::withFile(std::filesystem::path path) {
    auto photo = std::make_shared<BrowserPhoto>(Token{});
    photo->file_ = std::move(path);
    return photo;
}

std::shared_ptr<BrowserPhoto> BrowserPhoto::withURL(std::string url) {
    auto photo = std::make_shared<BrowserPhoto>(Token{});
    photo->url_ = std::move(url);
    return photo;
}

BrowserPhoto::~BrowserPhoto() {
    cancelLoad();
}

void BrowserPhoto::loadUnderlyingImage(std::function<void()> done) {
    if (image_ || failed_) {
        if (done) {
            done();
        }
        return;
    }
    if (done) {
        waiting_.push_back(std::move(done));
    }
    // A request is already running, and its answer will also call the `done` just queued.
    if (loading_) {
        return;
    }
    if (!file_.empty()) {
        // Files are read and decoded inside this call, so `done` has run before it returns.
        const auto bytes = os::readFile(file_);
        finishLoad(bytes ? decodeImage(*bytes) : nullptr);
        return;
    }
    // Set before the request: if the answer comes inside load(), finishLoad clears the flag, and
    // setting it afterwards would leave it true.
    loading_ = true;
    std::weak_ptr<BrowserPhoto> weak = weak_from_this();
    token_ = WebImageManager::shared().load(url_, [weak](const WebImageOutcome& outcome) {
        if (auto photo = weak.lock()) {
            photo->token_ = WebImageManager::kAnsweredAtOnce;
            photo->finishLoad(outcome.image);
        }
    });
}

void BrowserPhoto::finishLoad(ui::ImagePtr image) {
    loading_ = false;
    image_ = std::move(image);
    failed_ = image_ == nullptr;
    // The list is moved out first, so a callback that asks for a load or cancels does not change
    // the list being walked.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (const auto& done : waiting) {
        done();
    }
}

void BrowserPhoto::cancelLoad() {
    if (token_ != WebImageManager::kAnsweredAtOnce) {
        WebImageManager::shared().cancel(token_);
        token_ = WebImageManager::kAnsweredAtOnce;
    }
    loading_ = false;
    // Waiting callbacks are dropped without being called.
    waiting_.clear();
}

}  // namespace sdk
