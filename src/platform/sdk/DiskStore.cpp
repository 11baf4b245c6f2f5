/*
 * Keeps byte strings as files in one folder, each named by the MD5 of its key. Keyed operations
 * find their file through pathFor(), while the sweeps and totals walk the folder and see only
 * files, since a digest cannot be turned back into its key. Directory operations take error codes
 * rather than throw, so a failure shows as false or as a smaller total.
 */
#include "platform/sdk/DiskStore.h"

#include <chrono>
#include <system_error>
#include <utility>

#include "platform/os/Digest.h"
#include "platform/os/Files.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

// File times count from the file clock's own epoch, so they are moved to system time before
// removeOlderThan() subtracts them from `now`.
os::Seconds secondsOf(fs::file_time_type time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration<double>(system.time_since_epoch()).count();
}

}  // namespace

DiskStore::DiskStore(FolderSource folder) : folder_(std::move(folder)) {}

fs::path DiskStore::pathFor(std::string_view key) const {
    return folder() / os::md5Hex(key);
}

std::optional<std::string> DiskStore::read(std::string_view key) const {
    return os::readFile(pathFor(key));
}

bool DiskStore::write(std::string_view key, std::string_view bytes) {
    std::error_code error;
    // A folder that already exists is no error. removeAll() deletes the folder itself, so the next
    // write has to bring it back here.
    fs::create_directories(folder(), error);
    if (error) {
        return false;
    }
    return os::writeFileAtomically(pathFor(key), bytes);
}

bool DiskStore::contains(std::string_view key) const {
    std::error_code error;
    return fs::is_regular_file(pathFor(key), error);
}

bool DiskStore::remove(std::string_view key) {
    std::error_code error;
    return fs::remove(pathFor(key), error);
}

void DiskStore::removeAll() {
    std::error_code error;
    fs::remove_all(folder(), error);
}

std::size_t DiskStore::removeOlderThan(os::Seconds age, os::Seconds now) {
    std::size_t removed = 0;
    std::error_code error;
    // A folder that cannot be opened, such as one not yet created, sets `error`, and the result is
    // 0.
    for (fs::directory_iterator entry(folder(), error), end; !error && entry != end; entry.increment(error)) {
        std::error_code entryError;
        if (!entry->is_regular_file(entryError)) {
            continue;
        }
        const auto written = entry->last_write_time(entryError);
        // The limit is strict: with `age` 100 and `now` 1000, a file written at 900 stays and one
        // written at 899 goes. A file whose time cannot be read stays too.
        if (!entryError && now - secondsOf(written) > age && fs::remove(entry->path(), entryError)) {
            ++removed;
        }
    }
    return removed;
}

std::size_t DiskStore::count() const {
    std::size_t entries = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder(), error), end; !error && entry != end; entry.increment(error)) {
        std::error_code entryError;
        if (entry->is_regular_file(entryError)) {
            ++entries;
        }
    }
    return entries;
}

std::uintmax_t DiskStore::totalSize() const {
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder(), error), end; !error && entry != end; entry.increment(error)) {
        std::error_code entryError;
        const auto size = entry->file_size(entryError);
        // A failed file_size() returns the largest uintmax_t, which would wrap the sum if it were
        // added.
        if (!entryError) {
            bytes += size;
        }
    }
    return bytes;
}

}  // namespace sdk
