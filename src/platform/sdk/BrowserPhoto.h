#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/WebImageManager.h"
#include "platform/ui/Image.h"

namespace sdk {

// One photo of the photo browser: a picture in memory, a file, or a web address loaded through the shared
// WebImageManager. Main thread only.
class BrowserPhoto : public std::enable_shared_from_this<BrowserPhoto> {
  public:
    static std::shared_ptr<BrowserPhoto> withImage(ui::ImagePtr image);
    static std::shared_ptr<BrowserPhoto> withFile(std::filesystem::path path);
    static std::shared_ptr<BrowserPhoto> withURL(std::string url);

    BrowserPhoto(const BrowserPhoto&) = delete;
    BrowserPhoto& operator=(const BrowserPhoto&) = delete;
    ~BrowserPhoto();

    const std::string& url() const { return url_; }
    const std::filesystem::path& file() const { return file_; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }

    // The picture once loaded; none before, and none when the load failed.
    const ui::ImagePtr& underlyingImage() const { return image_; }
    bool isLoading() const { return loading_; }
    bool hasFailed() const { return failed_; }

    // Loads the picture if it is not there yet; `done` runs once it is there or has failed (at once when
    // that is already known).
    void loadUnderlyingImage(std::function<void()> done);
    void cancelLoad();

  private:
    struct Token {};

  public:
    explicit BrowserPhoto(Token) {}

  private:
    void finishLoad(ui::ImagePtr image);

    ui::ImagePtr image_;
    std::filesystem::path file_;
    std::string url_;
    std::string caption_;
    bool loading_ = false;
    bool failed_ = false;
    WebImageManager::Token token_ = WebImageManager::kAnsweredAtOnce;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace sdk
