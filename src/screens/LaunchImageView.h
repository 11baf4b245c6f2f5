#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"

namespace lumesca {

// The full-screen splash over the login screen on every launch but the first: the picture downloaded on an
// earlier launch (or the package launch image), refreshed from the server in the background. It goes when
// 3 s have passed and the automatic login has finished, whichever comes last.
class LaunchImageView : public ui::ImageView {
  public:
    static constexpr double kMinimumDisplaySeconds = 3;
    static constexpr const char* kPicKeyDefaultsKey = "lauchimg_key";
    static constexpr const char* kStoredPictureFile = "saveFore.png";

    static std::shared_ptr<LaunchImageView> initWithFrame(ui::Rect frame);

    using ui::ImageView::ImageView;

    // False when the picture is already the current one or there is no address. The picture and its key
    // are stored once downloaded, whether or not the splash still shows; the key only once the picture has
    // been written, so a failed download is tried again on the next launch.
    bool UPdateLaunchImg_URL(const std::string& key, const std::string& url);

    bool is3sDelay() const { return is3sDelay_; }
    void setIs3sDelay(bool delayed);
    bool isFinishLogin() const { return isFinishLogin_; }
    void setIsFinishLogin(bool finished);
    void setRemoveHandle(std::function<void()> handle) { removeHandle_ = std::move(handle); }

    const std::string& picKey() const { return picKey_; }
    const std::string& picType();
    const std::optional<std::string>& placeholderImageName();

  private:
    void setup();
    // The key of the picture in Documents, as the defaults hold it.
    static std::string storedPicKey();
    // Downloads the picture of `key` unless `currentKey` is already it, stores it, and shows it in
    // `shownIn` while that view lives.
    static bool downloadPicture(const std::weak_ptr<LaunchImageView>& shownIn, const std::string& currentKey,
                                const std::string& key, const std::string& url);
    // False when the picture could not be written; the key is then left as it was.
    static bool storePicture(const std::string& key, const ui::ImagePtr& picture);

    std::string picKey_;
    std::optional<std::string> picType_;
    std::optional<std::optional<std::string>> placeholderImageName_;
    bool is3sDelay_ = false;
    bool isFinishLogin_ = false;
    std::function<void()> removeHandle_;
};

}  // namespace lumesca
