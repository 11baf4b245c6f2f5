/*
 * Looks pictures up by key in a map of decoded images backed by a DiskStore of encoded bytes. A
 * lookup tries the map, then reads and decodes the file and puts the picture back in the map. The
 * two layers are filled and emptied separately, so either may hold a key that the other lacks.
 */
#include "platform/sdk/ImageCache.h"

#include <memory>
#include <span>
#include <utility>

#include "platform/img/DecodedImage.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Sandbox.h"

namespace sdk {

ui::ImagePtr decodeImage(std::string_view bytes) {
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    auto decoded = img::decode(data);
    // A decode that yields an empty bitmap counts as no picture, so callers need only test for
    // null.
    if (!decoded || decoded->bitmap.empty()) {
        return nullptr;
    }
    return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(decoded->bitmap)), 1.0,
                                 decoded->orientation);
}

ImageCache& ImageCache::shared() {
    static ImageCache instance([] { return os::Sandbox::caches() / kFolderName; });
    return instance;
}

ImageCache::ImageCache(DiskStore::FolderSource folder) : disk_(std::move(folder)) {}

void ImageCache::report(Completion completion) {
    // Calling an empty std::function throws, so an omitted completion must never reach the main
    // loop.
    if (completion) {
        os::dispatch_main(std::move(completion));
    }
}

ui::ImagePtr ImageCache::imageFromMemory(std::string_view key) const {
    const auto found = memory_.find(key);
    return found == memory_.end() ? nullptr : found->second;
}

ui::ImagePtr ImageCache::imageFromDisk(std::string_view key) {
    const auto bytes = disk_.read(key);
    if (!bytes) {
        return nullptr;
    }
    auto picture = decodeImage(*bytes);
    // A file that does not decode leaves no trace in memory, so the next lookup reads and decodes
    // it again.
    if (picture) {
        memory_.insert_or_assign(std::string(key), picture);
    }
    return picture;
}

ui::ImagePtr ImageCache::image(std::string_view key) {
    if (auto held = imageFromMemory(key)) {
        return held;
    }
    return imageFromDisk(key);
}

void ImageCache::store(std::string_view key, ui::ImagePtr image, std::string_view encoded) {
    // Each half stands alone: a null image leaves a picture already in memory, and empty bytes
    // leave an older file on disk.
    if (image) {
        memory_.insert_or_assign(std::string(key), std::move(image));
    }
    if (!encoded.empty()) {
        disk_.write(key, encoded);
    }
}

void ImageCache::removeImage(std::string_view key, bool fromDisk, Completion completion) {
    if (const auto found = memory_.find(key); found != memory_.end()) {
        memory_.erase(found);
    }
    if (fromDisk) {
        disk_.remove(key);
    }
    report(std::move(completion));
}

void ImageCache::clearDisk(Completion completion) {
    // Pictures in memory stay, so image() can still answer for them until clearMemory().
    disk_.removeAll();
    report(std::move(completion));
}

void ImageCache::cleanDisk(Completion completion) {
    // Age runs from the last write, and reading does not renew it: at the default of seven days, a
    // file written eight days ago goes even if it was shown yesterday.
    disk_.removeOlderThan(maxAge_, os::currentClock()->now());
    report(std::move(completion));
}

}  // namespace sdk
