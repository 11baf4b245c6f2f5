/*
 * Streams a download into a temporary file and renames it onto the target on commit. The
 * constructor creates the file, write() appends to it, and commit() closes it before the rename;
 * the destructor removes it unless the commit succeeded. Failures leave their text in failure_.
 */
#include "platform/net/DownloadFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

namespace net {
namespace {

std::string describeErrno(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

DownloadFile::DownloadFile(std::filesystem::path target) : target_(std::move(target)) {
    // Staying in the target's folder keeps the rename within one file system. A bare "a.zip" has
    // no parent, so the pattern becomes "./.a.zip.part-XXXXXX", whose X's mkostemp replaces in
    // place.
    const auto directory = target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    const std::string pattern = (directory / ("." + target_.filename().string() + ".part-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        failure_ = describeErrno("cannot create a file beside", target_);
        return;
    }
    temporary_ = name.data();
}

DownloadFile::~DownloadFile() {
    if (!committed_) {
        discard();
    }
}

bool DownloadFile::write(std::string_view chunk) {
    while (!chunk.empty() && isOpen()) {
        const ssize_t written = ::write(descriptor_, chunk.data(), chunk.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            failure_ = describeErrno("cannot write", temporary_);
            return false;
        }
        // The system may take only part of a chunk: if 4 of 10 bytes were written, the loop goes
        // on with the other 6.
        chunk.remove_prefix(static_cast<std::size_t>(written));
    }
    return isOpen();
}

bool DownloadFile::commit() {
    if (!isOpen() || !close()) {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error) {
        failure_ = "cannot move the download to " + target_.string() + ": " + error.message();
        return false;
    }
    committed_ = true;
    return true;
}

bool DownloadFile::close() {
    // The descriptor is given up whatever the result, so discard() cannot close the same number
    // twice.
    const bool closed = ::close(std::exchange(descriptor_, -1)) == 0;
    if (!closed) {
        failure_ = describeErrno("cannot close", temporary_);
    }
    return closed;
}

void DownloadFile::discard() {
    if (isOpen()) {
        ::close(std::exchange(descriptor_, -1));
    }
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

}  // namespace net
