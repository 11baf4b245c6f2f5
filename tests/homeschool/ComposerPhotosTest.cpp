/*
 * Checks how composers take photos from the camera and the album, show them in the full-screen
 * pager and scale them. Each test drives the composer's own entry points, finds the controller it
 * presents, acts on that and then looks at the photo count and the status bar. The status bar
 * belongs to the shared application object, so its state carries over from one step to the next
 * and has to be reset before a check. Time is moved on by hand after a picker closes, before the
 * presented controller and the photo count are examined.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ComposerFixture.h"
#include "homeschool/ImageViewController.h"
#include "homeschool/SendOfficeMessageViewController.h"
#include "homework/HomeworkViewController.h"
#include "media/SavePhotoToSandboxM.h"
#include "platform/os/Sandbox.h"
#include "platform/sdk/AssetPickerController.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/sdk/PhotoLibrary.h"
#include "platform/ui/Application.h"
#include "widgets/ImageContentView.h"

namespace lumesca::test {
namespace {

using StatusBarStyle = ui::Application::StatusBarStyle;

class ComposerPhotosTest : public ComposerTest {
  protected:
    // Null both when nothing is presented and when the presented controller is of another type, so
    // one ASSERT on the result covers the two.
    template <class Picker>
    std::shared_ptr<Picker> presentedPicker(const HomeworkViewController& composer) const {
        return std::dynamic_pointer_cast<Picker>(composer.presentedViewController());
    }

    // A picker that leaves the status bar as it found it, as one that turned it dark would not.
    static void darkenStatusBar() { ui::Application::shared().setStatusBarStyle(StatusBarStyle::Default); }
    static StatusBarStyle statusBarStyle() { return ui::Application::shared().statusBarStyle(); }
    static bool statusBarHidden() { return ui::Application::shared().isStatusBarHidden(); }

    // Works on a copy of the photo list and passes the chosen photo along with it. An index past
    // the end throws.
    std::shared_ptr<ImageViewController> openPagerOn(HomeworkViewController& composer, std::size_t index) {
        const auto photos = composer.imageContView->imageArr();
        composer.selectedImage_imageArr(photos.at(index), photos);
        driver->runPending();
        return std::dynamic_pointer_cast<ImageViewController>(composer.presentedViewController());
    }
};

TEST_F(ComposerPhotosTest, EveryWayOutOfAPickerLeavesTheStatusBarLight) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    ASSERT_TRUE(composer);

    // Needed before each picker: a bar still light from the step before would pass the check
    // without the composer doing anything.
    darkenStatusBar();
    composer->changeImageByCamera();
    auto camera = presentedPicker<sdk::ImagePickerController>(*composer);
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->pick(photo(40, 30)));
    EXPECT_EQ(statusBarStyle(), StatusBarStyle::LightContent) << "after a photo was taken";
    // The bar is checked before the clock moves and the photo count after it, so the bar has to
    // turn light at the pick itself.
    advance(1.0);
    EXPECT_EQ(composer->photoCount(), 1u);

    darkenStatusBar();
    composer->changeImageByCamera();
    camera = presentedPicker<sdk::ImagePickerController>(*composer);
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->cancel());
    EXPECT_EQ(statusBarStyle(), StatusBarStyle::LightContent) << "after the camera was cancelled";
    advance(1.0);
    EXPECT_FALSE(composer->presentedViewController());

    darkenStatusBar();
    composer->selectPhotoFromAlbum();
    auto album = presentedPicker<sdk::AssetPickerController>(*composer);
    ASSERT_TRUE(album);
    // Hands the asset straight to the delegate method, without a selection in the album.
    composer->assetPickerController_didFinishPickingAssets(
        *album, {sdk::Asset{sdk::AssetKind::Photo, photo(20, 20), "a"}});
    EXPECT_EQ(statusBarStyle(), StatusBarStyle::LightContent) << "after an album pick";
    advance(1.0);
    // An album pick adds to what is there: one photo from the camera and one from the album.
    EXPECT_EQ(composer->photoCount(), 2u);

    darkenStatusBar();
    composer->selectPhotoFromAlbum();
    album = presentedPicker<sdk::AssetPickerController>(*composer);
    ASSERT_TRUE(album);
    ASSERT_TRUE(album->cancel());
    EXPECT_EQ(statusBarStyle(), StatusBarStyle::LightContent) << "after the album was cancelled";
    advance(1.0);
    EXPECT_FALSE(composer->presentedViewController());
    EXPECT_EQ(composer->photoCount(), 2u);

    // The homework composer takes an empty pick as a pick of nothing.
    composer->selectPhotoFromAlbum();
    album = presentedPicker<sdk::AssetPickerController>(*composer);
    ASSERT_TRUE(album);
    ASSERT_TRUE(album->finish());
    advance(1.0);
    EXPECT_FALSE(composer->presentedViewController());
    // The office composer answers the same empty pick with this tip and keeps its album open; here
    // the album just closes.
    EXPECT_FALSE(driver->findByText("请选择照片"));
    EXPECT_EQ(composer->photoCount(), 2u);
}

TEST_F(ComposerPhotosTest, ThePhotoPagerHidesTheStatusBarUntilItClosesAndStaysUpright) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    composer->imageContView->imageArr() = {photo(40, 30), photo(30, 40)};
    auto pager = openPagerOn(*composer, 1);
    ASSERT_TRUE(pager);
    EXPECT_TRUE(statusBarHidden());
    EXPECT_EQ(pager->supportedInterfaceOrientations(), ui::InterfaceOrientationMask::Portrait);
    // Two separate states: opening the pager hides the application's bar, while the pager's own
    // preference starts as false and follows full screen.
    EXPECT_FALSE(pager->prefersStatusBarHidden());
    pager->toggleFullScreen();
    EXPECT_TRUE(pager->prefersStatusBarHidden());
    pager->toggleFullScreen();
    ASSERT_TRUE(driver->tapText("返回"));
    driver->runPending();
    EXPECT_FALSE(statusBarHidden());
    EXPECT_FALSE(composer->presentedViewController());

    // Deleting the last photo closes the pager with the status bar back.
    composer->imageContView->imageArr() = {photo(40, 30)};
    pager = openPagerOn(*composer, 0);
    ASSERT_TRUE(pager);
    EXPECT_TRUE(statusBarHidden());
    // Deleting asks first, and button 1 confirms.
    ASSERT_TRUE(driver->tapText("删除"));
    ASSERT_TRUE(answerCommonAlert(1));
    driver->runPending();
    EXPECT_FALSE(statusBarHidden());
    EXPECT_FALSE(composer->presentedViewController());
    EXPECT_EQ(composer->photoCount(), 0u);
}

TEST_F(ComposerPhotosTest, TheOfficeCameraPreparesTheImagesFolderAndAnEmptyAlbumPickIsRefused) {
    auto composer = open<SendOfficeMessageViewController>("SendOfficeMessageViewController");
    ASSERT_TRUE(composer);
    const auto folder = os::Sandbox::documents() / SendOfficeMessageViewController::kPhotoFolderName;
    // Checked beforehand, as finding the folder later would otherwise not show that the camera
    // step made it.
    EXPECT_FALSE(std::filesystem::exists(folder));

    darkenStatusBar();
    composer->changeImageByCamera();
    auto camera = presentedPicker<sdk::ImagePickerController>(*composer);
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->pick(photo(1200, 800)));
    EXPECT_EQ(statusBarStyle(), StatusBarStyle::LightContent);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(SavePhotoToSandboxM::sharedSavePhotoToSandboxM().imagesPathStr(), folder.string());
    advance(1.0);
    ASSERT_EQ(composer->photoCount(), 1u);
    // The 1200 by 800 photo is kept at three quarters of its size, 900 by 600, with its
    // proportions unchanged.
    EXPECT_EQ(composer->imageContView->imageArr().front()->size().width, 900);
    EXPECT_EQ(composer->imageContView->imageArr().front()->size().height, 600);

    composer->selectPhotoFromAlbum();
    auto album = presentedPicker<sdk::AssetPickerController>(*composer);
    ASSERT_TRUE(album);
    darkenStatusBar();
    ASSERT_TRUE(album->finish()) << "done with nothing selected";
    EXPECT_EQ(statusBarStyle(), StatusBarStyle::LightContent);
    EXPECT_TRUE(driver->findByText("请选择照片"));
    ASSERT_TRUE(answerCommonAlert(0));
    advance(1.0);
    // Compared with the very album opened above, so closing it and presenting a new one would fail
    // too.
    EXPECT_EQ(composer->presentedViewController(), album) << "the picker stays open for a pick";
    EXPECT_EQ(composer->photoCount(), 1u);

    // The asset is added while the album is already open, and the same album must then list it and
    // let it be picked.
    sdk::PhotoLibrary::shared().addAsset(sdk::Asset{sdk::AssetKind::Photo, photo(60, 40), "class-photo"});
    ASSERT_TRUE(album->select(album->shownAssets().at(0)));
    ASSERT_TRUE(album->finish());
    advance(1.0);
    EXPECT_FALSE(composer->presentedViewController());
    EXPECT_EQ(composer->photoCount(), 2u);
}

TEST_F(ComposerPhotosTest, AnImageIsDrawnIntoTheSizeAsked) {
    // 90 by 60 has the same proportions as 1200 by 800, so this case cannot tell stretching from
    // fitting. The 20 by 10 image below can: stretched into 40 by 40 it is 40 high, while fitting
    // would make it 20.
    const auto scaled = HomeworkViewController::scaleFromImage_toSize(photo(1200, 800), {90, 60});
    ASSERT_TRUE(scaled);
    ASSERT_TRUE(scaled->hasBitmap());
    EXPECT_EQ(scaled->bitmap()->width(), 90);
    EXPECT_EQ(scaled->bitmap()->height(), 60);
    EXPECT_EQ(HomeworkViewController::scaleFromImage_toSize(photo(20, 10), {40, 40})->bitmap()->height(), 40)
        << "the proportions are the size's, not the image's";
    // No pixels, a side of zero and no image at all each give null, so a caller must check the
    // result before using it.
    EXPECT_FALSE(HomeworkViewController::scaleFromImage_toSize(ui::Image::named("no-pixels"), {10, 10}));
    EXPECT_FALSE(HomeworkViewController::scaleFromImage_toSize(photo(20, 10), {0, 10}));
    EXPECT_FALSE(HomeworkViewController::scaleFromImage_toSize(nullptr, {10, 10}));
}

}  // namespace
}  // namespace lumesca::test
