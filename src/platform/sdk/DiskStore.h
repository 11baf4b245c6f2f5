#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/Clock.h"

namespace sdk {

// Files kept under one folder by key, for the caches. A key (a URL, a name) is stored under the hexadecimal
// MD5 of its bytes, so any key makes a safe file name; entries are written atomically. The folder is asked
// for on each use, so a store follows the sandbox it was made for even when tests swap sandbox homes; it is
// created when first written to. Main thread only.
class DiskStore {
  public:
    using FolderSource = std::function<std::filesystem::path()>;

    explicit DiskStore(FolderSource folder);

    std::filesystem::path folder() const { return folder_(); }
    std::filesystem::path pathFor(std::string_view key) const;

    std::optional<std::string> read(std::string_view key) const;
    bool write(std::string_view key, std::string_view bytes);
    bool contains(std::string_view key) const;
    // Returns whether an entry was removed.
    bool remove(std::string_view key);
    void removeAll();
    // Removes the entries last written more than `age` seconds before `now` (on the process clock's scale).
    std::size_t removeOlderThan(os::Seconds age, os::Seconds now);

    std::size_t count() const;
    std::uintmax_t totalSize() const;

  private:
    FolderSource folder_;
};

}  // namespace sdk
