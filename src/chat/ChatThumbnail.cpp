/*
 * Turns a chat picture's file name into its upload path, its picture or that picture's height. The
 * picture and the height fall back to the same placeholder, so a row measured by one fits the
 * other.
 */
#include "chat/ChatThumbnail.h"

#include <memory>

#include "foundation/LocalImageHelper.h"
#include "platform/img/Bitmap.h"
#include "platform/os/Sandbox.h"

namespace lumesca {

std::filesystem::path chatUploadPath(const std::string& fileName) {
    return os::Sandbox::documents() / "upload" / fileName;
}

ui::ImagePtr chatThumbnailImage(const std::string& fileName) {
    // An empty name would give the upload folder itself as the path.
    if (!fileName.empty()) {
        if (auto bitmap = LocalImageHelper::getImageWithPath(chatUploadPath(fileName))) {
            return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(*bitmap)));
        }
    }
    return ui::Image::named("app_fail_image");
}

double chatThumbnailHeight(const std::string& fileName) {
    if (!fileName.empty()) {
        if (const auto size = LocalImageHelper::sizeOfImageWithPath(chatUploadPath(fileName))) {
            return size->height;
        }
    }
    return ui::Image::named("app_fail_image")->size().height;
}

}  // namespace lumesca
