/*
 * Tests the helper that opens the photo library or the camera over a screen and makes that screen
 * the picker's delegate. A composer screen plays the caller: it stores the picture it receives and
 * closes the picker itself. The test moves the clock forward through the opening and closing
 * transitions. The last test covers a device without a camera, where an alert takes the picker's
 * place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/LocalImageHelper.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "support/SandboxFixture.h"
#include "support/SdkState.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

// An office-message composer that takes the photo it is handed.
class Composer : public ui::ViewController, public sdk::ImagePickerControllerDelegate {
  public:
    void imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                             const sdk::PickedMedia& media) override {
        // The edited picture wins; the original is used only if there is none.
        photos.push_back(media.editedImage ? media.editedImage : media.originalImage);
        picker.dismissViewController(true);
    }
    std::vector<ui::ImagePtr> photos;
};

class LocalImageHelperPickersTest : public test::UiFixture {
  protected:
    static ui::ImagePtr photo() {
        auto bitmap = std::make_shared<img::Bitmap>(4, 3);
        bitmap->fill({1, 2, 3, 255});
        return ui::Image::withBitmap(bitmap);
    }

    test::ScopedSandbox sandbox;
    test::ScopedSdkState sdk;
    // Declared after the sandbox and SDK state, so it is built later and destroyed earlier. The
    // driver needs the composer and therefore comes last.
    std::shared_ptr<Composer> composer = ui::make<Composer>();
    test::UiDriver driver{composer};
};

TEST_F(LocalImageHelperPickersTest, TheLibraryPickerOffersStillImagesForEditingAndReportsToTheScreen) {
    const auto picker = LocalImageHelper::selectPhotoFromLibray(composer);
    ASSERT_TRUE(picker);
    EXPECT_EQ(composer->presentedViewController(), picker);
    EXPECT_EQ(picker->sourceType(), sdk::ImagePickerSourceType::PhotoLibrary);
    EXPECT_EQ(picker->mediaTypes(), std::vector<std::string>{sdk::kMediaTypeImage});
    EXPECT_TRUE(picker->allowsEditing());

    // Lets the opening transition finish before a picture is chosen.
    advance(ui::ViewController::kTransitionDuration);
    const auto taken = photo();
    ASSERT_TRUE(picker->pick(taken));
    // Compares pointers: the composer received the very image that was picked, once.
    EXPECT_EQ(composer->photos, std::vector<ui::ImagePtr>{taken});
    // The composer has already asked for dismissal, but the picker counts as presented until its
    // closing transition has run.
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(composer->presentedViewController(), nullptr);
}

TEST_F(LocalImageHelperPickersTest, TheCameraTakesPhotosWhereThereIsOne) {
    // Nothing is configured here, so this relies on the test state offering a camera from the
    // start.
    const auto camera = LocalImageHelper::selectPhotoFromCamera(composer);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType(), sdk::ImagePickerSourceType::Camera);
    EXPECT_EQ(camera->cameraCaptureMode(), sdk::CameraCaptureMode::Photo);
    EXPECT_TRUE(camera->allowsEditing());
    EXPECT_EQ(camera->delegate(), composer);
}

TEST_F(LocalImageHelperPickersTest, WithoutACameraThePersonIsToldAndNothingIsPresented) {
    // Availability is set on the class, not on a picker, so it must be set before the helper is
    // called.
    sdk::ImagePickerController::setSourceTypeAvailable(sdk::ImagePickerSourceType::Camera, false);
    EXPECT_EQ(LocalImageHelper::selectPhotoFromCamera(composer), nullptr);
    EXPECT_EQ(composer->presentedViewController(), nullptr);
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(driver.visibleAlert());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "该设备没有拍照功能");
    // The answer names the button by its label, so this also checks that the alert offers it.
    EXPECT_TRUE(driver.answerAlert("知道了"));
}

}  // namespace
}  // namespace lumesca
