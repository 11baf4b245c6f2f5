#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace net {

// The file a download streams into: a temporary file beside the target that replaces the target only on
// commit(). Anything not committed is removed when this object goes away, so a failed or cancelled download
// leaves nothing behind.
class DownloadFile {
  public:
    explicit DownloadFile(std::filesystem::path target);
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;
    ~DownloadFile();

    bool isOpen() const { return descriptor_ >= 0; }
    // Why the file could not be opened, written or committed.
    const std::string& failure() const { return failure_; }

    bool write(std::string_view chunk);
    // Closes the temporary file and renames it onto the target.
    bool commit();

  private:
    bool close();
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
    std::string failure_;
};

}  // namespace net
