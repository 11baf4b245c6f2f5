/*
 * Uploads a set of photos side by side and reports once, after the last answer. start resets the
 * shared counters and sends one request per photo; each answer comes back through answered with
 * its send number and place. The object must be held by a shared_ptr, since start calls
 * shared_from_this.
 */
#include "circles/CirclePhotoUploads.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DataImage.h"
#include "foundation/Log.h"
#include "platform/img/JpegCodec.h"

namespace lumesca {

std::optional<std::string> CirclePhotoUploads::uploadBytes(const ui::ImagePtr& photo) {
    const auto upright = DataImage::fixOrientation(photo);
    if (!upright || !upright->bitmap()) {
        return std::nullopt;
    }
    if (const auto jpeg = img::encodeJpeg(*upright->bitmap(), 1.0); jpeg && !jpeg->empty()) {
        return std::string(jpeg->begin(), jpeg->end());
    }
    const auto png = DataImage::dataWithPngImage(upright);
    if (png.empty()) {
        return std::nullopt;
    }
    return std::string(png.begin(), png.end());
}

void CirclePhotoUploads::start(const std::vector<ui::ImagePtr>& photos, Finished finished) {
    // A new number makes the answers of the send before it stale. With no photos no request goes
    // out and the callback is not run, so callers need at least one.
    ++send_;
    paths_.assign(photos.size(), std::nullopt);
    answers_ = 0;
    anyFailed_ = false;
    finished_ = std::move(finished);
    const std::uint64_t send = send_;
    const std::weak_ptr<CirclePhotoUploads> weak = shared_from_this();
    for (std::size_t place = 0; place < photos.size(); ++place) {
        // A photo without bytes is still handed on, because the end is reached only when there is
        // one answer per place.
        HttpConnctionManager::sharedInstance().sendCircleAttachment_successBlock_failedBolck(
            uploadBytes(photos[place]),
            [weak, send, place](const nlohmann::json& reply) {
                // The reply is not judged by its codes: the place it names is the photo's.
                if (const auto uploads = weak.lock()) {
                    uploads->answered(send, place, uploadedPath(reply));
                }
            },
            [weak, send, place](const ApiOperationPtr&, const ApiError&) {
                if (const auto uploads = weak.lock()) {
                    uploads->answered(send, place, std::nullopt);
                }
            });
    }
}

void CirclePhotoUploads::answered(std::uint64_t send, std::size_t place, std::optional<std::string> path) {
    if (send != send_ || place >= paths_.size()) {
        return;
    }
    // One failure settles the result but not the end: the remaining answers are still awaited.
    anyFailed_ = anyFailed_ || !path;
    paths_[place] = std::move(path);
    ++answers_;
    LOG_DEBUG("SendImageTopic place:{}, answered:{}, failed:{}", place, answers_, anyFailed_);
    if (answers_ < paths_.size()) {
        return;
    }
    std::optional<std::string> joined;
    if (!anyFailed_) {
        joined = std::string{};
        // Answers arriving for places 2, 0, 1 still join as "a;b;c", since the order is that of
        // the places.
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            *joined += (i == 0 ? "" : ";") + *paths_[i];
        }
    }
    // The send is over; its callback goes before it runs, so a new send may start from inside it.
    auto finished = std::move(finished_);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    finished_ = nullptr;
    if (finished) {
        finished(joined);
    }
}

}  // namespace lumesca
