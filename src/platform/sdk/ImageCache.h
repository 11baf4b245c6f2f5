#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/os/Clock.h"
#include "platform/sdk/DiskStore.h"
#include "platform/ui/Image.h"

namespace sdk {

// The remote images already fetched: decoded pictures in memory and their downloaded bytes on disk under
// Library/Caches, both by URL. A picture found only on disk is decoded and kept in memory again. The
// operations the app waits for (removing one picture, clearing or cleaning the disk) do their work at once
// and report on the main loop at its next turn, as the phone's cache does from its own queue.
// Main thread only.
class ImageCache {
  public:
    using Completion = std::function<void()>;

    // One week, after which the disk clean-up drops an entry.
    static constexpr os::Seconds kDefaultMaxAge = 7 * 24 * 3600.0;
    static constexpr const char* kFolderName = "com.lumesca.webimage";

    static ImageCache& shared();
    // A cache over `folder` (the shared one keeps its files in Caches/com.lumesca.webimage).
    explicit ImageCache(DiskStore::FolderSource folder);

    ui::ImagePtr imageFromMemory(std::string_view key) const;
    // From disk, decoded, and kept in memory; none when absent or not a picture.
    ui::ImagePtr imageFromDisk(std::string_view key);
    // Memory first, then disk.
    ui::ImagePtr image(std::string_view key);
    bool diskContains(std::string_view key) const { return disk_.contains(key); }

    // Keeps a picture in memory and, when `encoded` is not empty, its bytes on disk.
    void store(std::string_view key, ui::ImagePtr image, std::string_view encoded);

    // Forgets one picture, in memory and, when asked, on disk.
    void removeImage(std::string_view key, bool fromDisk, Completion completion = {});
    void clearMemory() { memory_.clear(); }
    void clearDisk(Completion completion = {});
    // Drops the disk entries older than the maximum age.
    void cleanDisk(Completion completion = {});
    os::Seconds maxAge() const { return maxAge_; }
    void setMaxAge(os::Seconds age) { maxAge_ = age; }

    std::size_t memoryCount() const { return memory_.size(); }
    std::size_t diskCount() const { return disk_.count(); }
    std::uintmax_t diskSize() const { return disk_.totalSize(); }
    const DiskStore& diskStore() const { return disk_; }

  private:
    static void report(Completion completion);

    std::map<std::string, ui::ImagePtr, std::less<>> memory_;
    DiskStore disk_;
    os::Seconds maxAge_ = kDefaultMaxAge;
};

// A picture from encoded JPEG or PNG bytes, upright as the data says; none for anything else.
ui::ImagePtr decodeImage(std::string_view bytes);

}  // namespace sdk
