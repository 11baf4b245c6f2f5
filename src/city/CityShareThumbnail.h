#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/ui/Image.h"

// The thumbnails of the city channel's WeChat shares.
namespace lumesca::CityShareThumbnail {

inline constexpr std::size_t kMaxBytes = 30000;

struct Thumbnail {
    ui::ImagePtr image;
    std::string data;  // JPEG, at most kMaxBytes
};

// The app's own picture "headPic.jpg", brought near 32,000 bytes, with its JPEG data.
Thumbnail resourceThumbnail();

// Fetches the picture at `url` without holding up the main loop and hands `then` its thumbnail: the
// picture re-encoded to at most kMaxBytes, or the app's own when the address is not http or https, the
// download fails, or nothing small enough comes of it. `then` runs on the main loop, later, never inside
// this call.
void fetch(const std::string& url, std::function<void(Thumbnail thumbnail)> then);

}  // namespace lumesca::CityShareThumbnail
