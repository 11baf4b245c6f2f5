#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace lumesca {

// The photo uploads of one send of the post composer ("sendcardattachment"). All start together; each
// photo's stored path is kept at its place in the grid, and when every upload has answered the send
// hears either every path joined by ";" in grid order, or nothing when any photo failed or came back
// without a "path". Each start forgets the previous send, whose late answers are then ignored.
class CirclePhotoUploads : public std::enable_shared_from_this<CirclePhotoUploads> {
  public:
    using Finished = std::function<void(const std::optional<std::string>& joinedPaths)>;

    static std::shared_ptr<CirclePhotoUploads> create() { return std::shared_ptr<CirclePhotoUploads>(new CirclePhotoUploads()); }

    void start(const std::vector<ui::ImagePtr>& photos, Finished finished);

    // The bytes a photo is sent as: JPEG at full quality of the upright picture, PNG when JPEG gives
    // nothing; nothing for a picture without pixels.
    static std::optional<std::string> uploadBytes(const ui::ImagePtr& photo);

  private:
    CirclePhotoUploads() = default;
    void answered(std::uint64_t send, std::size_t place, std::optional<std::string> path);

    std::uint64_t send_ = 0;
    std::vector<std::optional<std::string>> paths_;
    std::size_t answers_ = 0;
    bool anyFailed_ = false;
    Finished finished_;
};

}  // namespace lumesca
