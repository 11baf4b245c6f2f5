#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

namespace sdk {

enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class CameraCaptureMode { Photo, Video };
enum class CameraDevice { Rear, Front };
enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };

inline constexpr const char* kMediaTypeImage = "public.image";
inline constexpr const char* kMediaTypeMovie = "public.movie";

// What the picker hands back for one picked photo.
struct PickedMedia {
    std::string mediaType = kMediaTypeImage;
    ui::ImagePtr originalImage;
    ui::ImagePtr editedImage;  // only when editing was allowed
    std::string referenceURL;  // the photo in the library; empty for the camera
};

class ImagePickerController;

// Told of the person's choice. Both operations are optional; without them the picker dismisses itself.
class ImagePickerControllerDelegate {
  public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerController_didFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                     const PickedMedia& media);
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

// The system's photo picker and camera. The app chooses the source and options and presents it; the person
// then picks a photo (the test hands in the picture) or cancels. A source the device lacks cannot be used:
// ask isSourceTypeAvailable() first (the reference phone has all of them; tests may take the camera away).
class ImagePickerController : public ui::ViewController {
  public:
    static bool isSourceTypeAvailable(ImagePickerSourceType source);
    // Testing.
    static void setSourceTypeAvailable(ImagePickerSourceType source, bool available);
    static void resetAvailability();

    ImagePickerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerSourceType source) { sourceType_ = source; }
    const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    CameraCaptureMode cameraCaptureMode() const { return captureMode_; }
    void setCameraCaptureMode(CameraCaptureMode mode) { captureMode_ = mode; }
    CameraDevice cameraDevice() const { return cameraDevice_; }
    void setCameraDevice(CameraDevice device) { cameraDevice_ = device; }
    bool showsCameraControls() const { return showsCameraControls_; }
    void setShowsCameraControls(bool shows) { showsCameraControls_ = shows; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }

    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }

    // The person taking or choosing `photo`, and, when editing is allowed, accepting it as `edited` (the
    // whole photo when none is given). False when the source is not available on the device or the picker
    // does not offer still images.
    bool pick(ui::ImagePtr photo, ui::ImagePtr edited = nullptr, std::string referenceURL = {});
    bool cancel();

    // What a person sees: "取消" and the title "照片" above the album's photos, one AssetCell each, which a
    // tap picks. The camera shows no album.
    void viewDidLoad() override;

    // The album photos the library offers, by their index in the album: none for the camera.
    std::vector<std::size_t> shownPhotos() const;

  private:
    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes_{kMediaTypeImage};
    bool allowsEditing_ = false;
    CameraCaptureMode captureMode_ = CameraCaptureMode::Photo;
    CameraDevice cameraDevice_ = CameraDevice::Rear;
    bool showsCameraControls_ = true;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

}  // namespace sdk
