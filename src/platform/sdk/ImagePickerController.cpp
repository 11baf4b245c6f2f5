/*
 * Plays the picker's outcome: a picked photo or a cancel goes to the delegate, or dismisses the
 * picker when there is none. Which sources can be used is one process-wide table, shared by all
 * pickers, so a test that changes it should call resetAvailability() afterwards.
 */
#include "platform/sdk/ImagePickerController.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sdk {
namespace {

// Which sources the device offers, by source number; the reference phone has all three.
class PickerSources {
  public:
    static PickerSources& shared() {
        static PickerSources instance;
        return instance;
    }
    // The enum's number is the array index, so a fourth source needs a larger array; at() throws
    // for a number outside 0 to 2.
    bool available(ImagePickerSourceType source) const { return available_.at(index(source)); }
    void set(ImagePickerSourceType source, bool available) { available_.at(index(source)) = available; }
    void reset() { available_.fill(true); }

  private:
    // The array's own initializer makes every source unavailable, so reset() has to run before
    // first use.
    PickerSources() { reset(); }
    static std::size_t index(ImagePickerSourceType source) { return static_cast<std::size_t>(source); }

    std::array<bool, 3> available_{};
};

}  // namespace

// These defaults do the dismissing. pick() and cancel() leave it to a listener they find, so an
// override must dismiss the picker itself.
void ImagePickerControllerDelegate::imagePickerController_didFinishPickingMediaWithInfo(
    ImagePickerController& picker, const PickedMedia&) {
    picker.dismissViewController(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.dismissViewController(true);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType source) {
    return PickerSources::shared().available(source);
}

void ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType source, bool available) {
    PickerSources::shared().set(source, available);
}

void ImagePickerController::resetAvailability() {
    PickerSources::shared().reset();
}

bool ImagePickerController::pick(ui::ImagePtr photo, ui::ImagePtr edited, std::string referenceURL) {
    const bool offersImages =
        std::find(mediaTypes_.begin(), mediaTypes_.end(), kMediaTypeImage) != mediaTypes_.end();
    // A refused pick changes nothing: the picker stays up and the delegate is not told.
    if (!photo || !offersImages || !isSourceTypeAvailable(sourceType_)) {
        return false;
    }
    PickedMedia media;
    media.originalImage = photo;
    if (allowsEditing_) {
        // With editing on and no `edited`, both images are the same photo; with editing off, a
        // given `edited` is ignored.
        media.editedImage = edited ? std::move(edited) : photo;
    }
    if (sourceType_ != ImagePickerSourceType::Camera) {
        media.referenceURL = std::move(referenceURL);
    }
    // Dismissal may drop the last other reference to the picker, so this one holds it until the
    // call ends.
    const auto keepAlive = selfAs(this);
    // The delegate is held weakly, so one already destroyed counts as none and the picker
    // dismisses itself.
    if (auto listener = delegate()) {
        listener->imagePickerController_didFinishPickingMediaWithInfo(*this, media);
    } else {
        dismissViewController(true);
    }
    return true;
}

bool ImagePickerController::cancel() {
    const auto keepAlive = selfAs(this);
    if (auto listener = delegate()) {
        listener->imagePickerControllerDidCancel(*this);
    } else {
        dismissViewController(true);
    }
    // The cancel is handled on either branch, so the result is true even without a delegate.
    return true;
}

}  // namespace sdk
