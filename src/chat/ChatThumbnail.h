#pragma once

#include <filesystem>
#include <string>

#include "platform/ui/Image.h"

namespace lumesca {

// Where a chat picture's thumbnail (or a bare picture file name) lives: "<Documents>/upload/<name>".
std::filesystem::path chatUploadPath(const std::string& fileName);
// The thumbnail of that name, or the picture "app_fail_image" when it is missing or unreadable.
ui::ImagePtr chatThumbnailImage(const std::string& fileName);
// The height chatThumbnailImage's picture has, read without decoding a JPEG thumbnail.
double chatThumbnailHeight(const std::string& fileName);

}  // namespace lumesca
