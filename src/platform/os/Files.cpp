#include "platform/os/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace os {
namespace {

// Owns one open file descriptor.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Closing can report a late write error, so writers close explicitly and check.
    bool close() {
        if (fd_ < 0) {
            return true;
        }
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

  private:
    int fd_;
};

// Removes a temporary file unless the write it belongs to went through.
class TemporaryFileGuard {
  public:
    explicit TemporaryFileGuard(std::string path) : path_(std::move(path)) {}
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
    ~TemporaryFileGuard() {
        if (!committed_) {
            ::unlink(path_.c_str());
        }
    }
    void commit() { committed_ = true; }

  private:
    std::string path_;
    bool committed_ = false;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable. Best effort: some file systems refuse to sync a folder.
void syncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        ::fsync(dir.get());
    }
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

bool isFileName(const std::filesystem::path& path) {
    const auto name = path.filename();
    return !name.empty() && name != "." && name != "..";
}

// Makes an empty file of its owner's only, hidden beside `path` as ".<name>.XXXXXX", and names it in
// `hiddenName`: a file that will take `path`'s name once whole. The open descriptor, or -1.
int createHiddenFileBeside(const std::filesystem::path& path, std::string& hiddenName) {
    if (!isFileName(path)) {
        return -1;
    }
    // A hidden name in the same folder: the rename stays on one file system, and listings skip it.
    hiddenName = (folderOf(path) / ("." + path.filename().string() + ".XXXXXX")).string();
    return ::mkostemp(hiddenName.data(), O_CLOEXEC);
}

bool renameDurably(const char* written, const std::filesystem::path& path) {
    if (::rename(written, path.c_str()) != 0) {
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::filesystem::perms perms) {
    std::string temporaryName;
    FileDescriptor file(createHiddenFileBeside(path, temporaryName));
    if (!file.valid()) {
        return false;
    }
    TemporaryFileGuard guard(temporaryName);

    const auto mode = static_cast<mode_t>(perms & std::filesystem::perms::mask);
    if (!writeAll(file.get(), bytes) || ::fchmod(file.get(), mode) != 0 || ::fsync(file.get()) != 0 ||
        !file.close() || !renameDurably(temporaryName.c_str(), path)) {
        return false;
    }
    guard.commit();
    return true;
}

std::optional<std::filesystem::path> makeHiddenFileBeside(const std::filesystem::path& path) {
    std::string name;
    const FileDescriptor file(createHiddenFileBeside(path, name));
    if (!file.valid()) {
        return std::nullopt;
    }
    return std::filesystem::path(name);
}

bool publishFile(const std::filesystem::path& written, const std::filesystem::path& path) {
    TemporaryFileGuard guard(written.string());
    FileDescriptor file(::open(written.c_str(), O_RDONLY | O_CLOEXEC));
    if (!isFileName(path) || !file.valid() || ::fsync(file.get()) != 0 || !file.close() ||
        !renameDurably(written.c_str(), path)) {
        return false;
    }
    guard.commit();
    return true;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    while (true) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (count == 0) {
            return content;
        }
        content.append(buffer, static_cast<std::size_t>(count));
        // A regular file that gave a short read holding all the bytes it declares has ended: the read that
        // would confirm it with nothing is spared. Files that declare no size (the kernel's own) are read
        // to their end.
        if (static_cast<std::size_t>(count) < sizeof buffer && info.st_size > 0 &&
            content.size() == static_cast<std::size_t>(info.st_size)) {
            return content;
        }
    }
}

std::optional<std::filesystem::path> claimFreeFileName(const std::filesystem::path& folder,
                                                       std::string_view name) {
    // Far more than can start at once; the bound only keeps a full folder from turning into a long loop.
    constexpr int kMostClaimAttempts = 10000;
    for (int suffix = 0; suffix < kMostClaimAttempts; ++suffix) {
        const std::filesystem::path path =
            folder / (suffix == 0 ? std::string(name) : std::string(name) + "-" + std::to_string(suffix));
        FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
        if (file.valid()) {
            return path;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace os
