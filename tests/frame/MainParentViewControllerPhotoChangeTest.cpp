/*
 * Drives the photo change from its action sheet through the image picker and the upload to the
 * callback that hands back the child and the new address. The tests go through choose(), which
 * starts the flow on a bare host controller and returns the picker the host then presents. The
 * callback fills the reported field, which is where a test sees whether an upload was accepted.
 * Screen steps need the driver's clock to be advanced, while gateway replies are awaited with
 * waitUntil.
 */
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "MainViewControllerFixture.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "frame/MainParentViewControllerPhotoChange.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"

namespace lumesca {
namespace {

using PhotoChange = MainParentViewControllerPhotoChange;

class MainParentViewControllerPhotoChangeTest : public test::MainViewControllerFixture {
  protected:
    void SetUp() override {
        MainViewControllerFixture::SetUp();
        logIn({.userType = "3"});
        child->childrenId = "77";
        child->classId = "31";
        host = ui::make<ui::ViewController>();
        navigation = ui::make<ui::NavigationController>(host);
        driver.emplace(navigation);
        // The callback writes into this fixture, and emplace replaces an earlier report, so the
        // field holds the latest one.
        change =
            std::make_shared<PhotoChange>([this](const std::shared_ptr<LoginUserChildrenInfoDTO>& changed,
                                                 const std::string& url) { reported.emplace(changed, url); });
    }
    void TearDown() override {
        // Availability is static state of the picker class. Without the reset, a camera switched
        // off by one test would stay off for the next.
        sdk::ImagePickerController::resetAvailability();
        MainViewControllerFixture::TearDown();
    }

    // Offers the sheet and answers it; the picker it presents, if any.
    std::shared_ptr<sdk::ImagePickerController> choose(const std::string& button) {
        change->start(*host, child);
        const auto sheet = driver->visibleAlert();
        EXPECT_TRUE(sheet);
        // EXPECT_TRUE does not leave the function, so a missing sheet has to be caught here before
        // it is dereferenced.
        if (!sheet) {
            return nullptr;
        }
        EXPECT_EQ(sheet->tag(), PhotoChange::kSheetTag);
        EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"拍照", "相册", "取消"}));
        EXPECT_TRUE(driver->answerAlert(button));
        driver->advance(1);
        // The cast gives null both when nothing is presented and when the presented controller is
        // no image picker; callers read either as no picker opened.
        return std::dynamic_pointer_cast<sdk::ImagePickerController>(host->presentedViewController());
    }

    // A bitmap of the given size with nothing drawn on it; the dimensions alone tell one photo
    // from another after the upload.
    static ui::ImagePtr photo(int width, int height) {
        return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(width, height));
    }

    std::shared_ptr<LoginUserChildrenInfoDTO> child = std::make_shared<LoginUserChildrenInfoDTO>();
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<PhotoChange> change;
    std::optional<std::pair<std::shared_ptr<LoginUserChildrenInfoDTO>, std::string>> reported;
};

TEST_F(MainParentViewControllerPhotoChangeTest, CameraAndAlbumOpenTheirPickerWithEditing) {
    const auto camera = choose("拍照");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType(), sdk::ImagePickerSourceType::Camera);
    EXPECT_EQ(camera->cameraDevice(), sdk::CameraDevice::Rear);
    EXPECT_EQ(camera->cameraCaptureMode(), sdk::CameraCaptureMode::Photo);
    EXPECT_TRUE(camera->allowsEditing());
    EXPECT_TRUE(camera->showsCameraControls());
    // The camera picker has to be gone before the next choose(), which reads the same host and
    // could otherwise return this one again.
    ASSERT_TRUE(camera->cancel());
    driver->advance(1);
    EXPECT_FALSE(host->presentedViewController());

    const auto album = choose("相册");
    ASSERT_TRUE(album);
    EXPECT_EQ(album->sourceType(), sdk::ImagePickerSourceType::PhotoLibrary);
    EXPECT_TRUE(album->allowsEditing());
    EXPECT_EQ(album->modalTransitionStyle(), sdk::ModalTransitionStyle::CrossDissolve);

    // Cancelling the sheet opens nothing.
    album->cancel();
    driver->advance(1);
    EXPECT_FALSE(choose("取消"));
}

TEST_F(MainParentViewControllerPhotoChangeTest, ADeviceWithoutCameraOpensNothing) {
    sdk::ImagePickerController::setSourceTypeAvailable(sdk::ImagePickerSourceType::Camera, false);
    EXPECT_FALSE(choose("拍照"));
}

TEST_F(MainParentViewControllerPhotoChangeTest,
       UploadsTheEditedPhotoForTheChildAndReportsOnlyAnAcceptedAddress) {
    struct Case {
        test::ServerReply reply;
        // Empty when the callback must stay silent for that reply.
        std::optional<std::string> reportedUrl;
    };
    // The refused reply also carries an address, which proves that the result decides and not the
    // presence of imgurl. The last case fails at the HTTP level.
    const std::vector<Case> cases{
        {test::ServerReply::encrypted({{"result", "1"}, {"imgurl", "http://img.test/77.jpg"}}),
         "http://img.test/77.jpg"},
        {test::ServerReply::encrypted(
             {{"result", "0"}, {"msg", "上传失败"}, {"imgurl", "http://img.test/x.jpg"}}),
         std::nullopt},
        {test::ServerReply::httpError(500), std::nullopt},
    };
    for (const auto& [reply, reportedUrl] : cases) {
        // Without this the address reported for the first case would still be set in the refused
        // ones.
        reported.reset();
        // The gateway keeps counting across the cases, so each round waits for a call beyond this
        // baseline.
        const std::size_t before = gateway.callCount();
        // The init-capture copies the reply into the handler; C++17 does not let a lambda capture
        // a structured binding by its plain name.
        gateway.onCommand("uploadFile", [reply = reply](const test::ServerCall&) { return reply; });
        const auto picker = choose("相册");
        ASSERT_TRUE(picker);
        // The edited photo is the one uploaded, not the original.
        ASSERT_TRUE(picker->pick(photo(40, 30), photo(16, 16)));
        ASSERT_TRUE(waitUntil([&] { return gateway.callCount() > before; }));
        if (reportedUrl) {
            ASSERT_TRUE(waitUntil([&] { return reported.has_value(); }));
        } else {
            // No report is expected here, so there is no event to wait for; the replies are
            // settled before the field is checked.
            settleReplies();
        }
        driver->advance(1);

        const auto upload = gateway.lastCall("uploadFile");
        ASSERT_TRUE(upload);
        EXPECT_EQ(upload->field("userid"), "77");
        EXPECT_EQ(upload->field("clazzid"), "31");
        EXPECT_EQ(upload->field("type"), "1");
        const auto* file = upload->request.part("fileupload");
        ASSERT_TRUE(file);
        const auto decoded =
            img::decodeJpeg(std::vector<std::uint8_t>(file->content.begin(), file->content.end()));
        ASSERT_TRUE(decoded);
        // The edited photo is 16 wide and the original 40, so a width of 16 shows which one was
        // sent.
        EXPECT_EQ(decoded->width(), 16);

        // Both must be set or both empty; the values are compared only when there are two to
        // compare.
        EXPECT_EQ(reported.has_value(), reportedUrl.has_value());
        if (reported && reportedUrl) {
            EXPECT_EQ(reported->first, child);
            EXPECT_EQ(reported->second, *reportedUrl);
        }
        EXPECT_FALSE(host->presentedViewController());
    }
}

}  // namespace
}  // namespace lumesca
