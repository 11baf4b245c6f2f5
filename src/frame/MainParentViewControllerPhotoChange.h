#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/ImagePickerController.h"

namespace ui {
class ViewController;
}

namespace lumesca {

class LoginUserChildrenInfoDTO;

// Changes a child's photo from the parent's home tab: a sheet offering the camera and the album, the
// system picker with editing, then the upload of the picked photo for that child. Only an accepted upload
// reports the photo's new address; a refused or failed one leaves the old photo and shows nothing.
class MainParentViewControllerPhotoChange
    : public sdk::ImagePickerControllerDelegate,
      public std::enable_shared_from_this<MainParentViewControllerPhotoChange> {
  public:
    using Changed =
        std::function<void(const std::shared_ptr<LoginUserChildrenInfoDTO>& child, const std::string& url)>;

    static constexpr int kSheetTag = 100;
    static constexpr const char* kCameraButton = "拍照";
    static constexpr const char* kAlbumButton = "相册";
    static constexpr const char* kCancelButton = "取消";
    // The server's type of a child's photo.
    static constexpr const char* kChildPhotoType = "1";
    static constexpr double kJpegQuality = 0.0;

    explicit MainParentViewControllerPhotoChange(Changed changed) : changed_(std::move(changed)) {}

    // Offers the camera and the album for `child`, over `host`'s navigation stack.
    void start(ui::ViewController& host, std::shared_ptr<LoginUserChildrenInfoDTO> child);

    void imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                             const sdk::PickedMedia& media) override;
    void imagePickerControllerDidCancel(sdk::ImagePickerController& picker) override;

  private:
    void present(sdk::ImagePickerSourceType source);
    void upload(const ui::ImagePtr& photo);

    Changed changed_;
    std::weak_ptr<ui::ViewController> host_;
    std::shared_ptr<LoginUserChildrenInfoDTO> child_;
};

}  // namespace lumesca
