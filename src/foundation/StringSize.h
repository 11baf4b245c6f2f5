#pragma once

#include <functional>
#include <string>

#include "platform/ui/Geometry.h"

// The size of the picture at a web address (the text), through the app's remote image cache: a picture
// already there is measured without a request, and one that is downloaded is kept there. The size is that
// of the decoded picture, upright, in points at scale 1 (its pixels); zero when nothing usable arrives (no
// web address, a failed download, bytes that are not a JPEG or PNG picture). Main thread only.
namespace lumesca::StringSize {

// Blocks the calling thread until the picture is in (at most the downloader's time-out).
ui::Size pictureSizeWithSelf(const std::string& url);

// Answers on the main thread: within the call when the picture is cached, else on the main loop once the
// download has ended (a download shared with any other load of the same address).
void pictureSizeWithBlock(const std::string& url, std::function<void(ui::Size size)> completion);

}  // namespace lumesca::StringSize
