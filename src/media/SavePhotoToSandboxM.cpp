/*
 * Maps a photo name to a path in the chosen folder and saves or reads the picture there. Saving
 * and reading both go through getSavePhotoPath, whose empty result stands for a refused name or no
 * folder, so the name check sits in one place.
 */
#include "media/SavePhotoToSandboxM.h"

#include <cstdint>
#include <system_error>

#include "foundation/LocalImageHelper.h"
#include "foundation/Log.h"
#include "platform/img/DecodedImage.h"
#include "platform/img/Transforms.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"

namespace lumesca {
namespace {

// An embedded NUL is refused too, because file system calls would end the name there.
bool photoStoreAcceptsName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

SavePhotoToSandboxM& SavePhotoToSandboxM::sharedSavePhotoToSandboxM() {
    static SavePhotoToSandboxM store;
    return store;
}

bool SavePhotoToSandboxM::creatPhotoSaveDirectory(std::string_view folderName) {
    // A refused name returns before imagesPathStr_ changes, so the former folder stays in use.
    if (!photoStoreAcceptsName(folderName)) {
        return false;
    }
    const auto folder = os::Sandbox::documents() / folderName;
    imagesPathStr_ = folder.string();
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    const bool created = std::filesystem::create_directory(folder, error);
    if (!created) {
        LOG_DEBUG("创建文件夹失败:{}", error.message());
    }
    return created;
}

std::filesystem::path SavePhotoToSandboxM::getSavePhotoPath(std::string_view name) const {
    if (imagesPathStr_.empty() || !photoStoreAcceptsName(name)) {
        return {};
    }
    // The ending is appended, not substituted: "a.b" becomes "a.b.png".
    return std::filesystem::path(imagesPathStr_) / (std::string(name) + ".png");
}

bool SavePhotoToSandboxM::saveImage_withName(const img::Bitmap& image, std::string_view name) const {
    const auto path = getSavePhotoPath(name);
    return !path.empty() && LocalImageHelper::saveOriginalImage_withImage_error(path, image);
}

std::optional<img::Bitmap> SavePhotoToSandboxM::readImageWithName(std::string_view name) const {
    const auto path = getSavePhotoPath(name);
    const auto bytes = path.empty() ? std::nullopt : os::readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    // The decoder gets only the bytes, not the file name, so the ".png" ending has no say in how
    // they are read.
    auto decoded = img::decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    if (!decoded) {
        return std::nullopt;
    }
    // The stored orientation is applied here, so callers need not turn the picture themselves.
    return img::upright(decoded->bitmap, decoded->orientation);
}

}  // namespace lumesca
