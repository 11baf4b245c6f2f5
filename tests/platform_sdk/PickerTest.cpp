/*
 * Checks two pickers that hand pictures from a phone's album or camera to a delegate: one returns
 * a single photo, the other a selection of several. A screen records what it receives and
 * dismisses the picker itself. Tests either call a picker's methods directly or tap its cells,
 * found by the names a screen reader would speak. Both pickers read one shared photo library, so
 * tests that show an album fill it before presenting.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "SdkFixture.h"
#include "platform/sdk/AssetPickerController.h"
#include "platform/sdk/ImagePickerController.h"
#include "support/UiDriver.h"

namespace sdk::test {
namespace {

// A screen that keeps what the pickers hand back; it closes pickers only when told to.
class Choosing : public ui::ViewController,
                 public ImagePickerControllerDelegate,
                 public AssetPickerControllerDelegate {
  public:
    void imagePickerController_didFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                             const PickedMedia& media) override {
        picked.push_back(media);
        picker.dismissViewController(true);
    }
    void assetPickerController_didFinishPickingAssets(AssetPickerController& picker,
                                                      const std::vector<Asset>& assets) override {
        finished.push_back(assets);
        // Can be switched off to show that the asset picker does not close itself after a finish;
        // closing is left to the delegate.
        if (dismissOnFinish) {
            picker.dismissViewController(true);
        }
    }

    std::vector<PickedMedia> picked;
    std::vector<std::vector<Asset>> finished;
    bool dismissOnFinish = true;
};

class PickerTest : public SdkFixture {
  protected:
    // A template so that both picker types can be passed. It returns after the transition, when
    // the picker's cells and buttons can be tapped.
    template <class Picker>
    void present(const std::shared_ptr<Picker>& picker) {
        screen->presentViewController(picker, true);
        advance(ui::ViewController::kTransitionDuration);
    }

    // A phone's album as the pickers show it: photos, a video and an item without a picture.
    static void fillAlbum() {
        for (int index = 0; index < 5; ++index) {
            // Widths run from 10 to 14, so a picture's width tells which photo it is: photo-2 is
            // 12 wide.
            PhotoLibrary::shared().addAsset(
                {AssetKind::Photo, picture(10 + index, 10), "photo-" + std::to_string(index)});
        }
        // The order of adding fixes the album indices that the tests use: 0 to 4 are plain photos,
        // 5 is the video and 6 is the photo without an image.
        PhotoLibrary::shared().addAsset({AssetKind::Video, picture(4, 4), "video-5"});
        PhotoLibrary::shared().addAsset({AssetKind::Photo, nullptr, "photo-6-without-image"});
    }

    // The grid cell a screen reader reads out as `name`: how a person who cannot see the pictures finds one.
    std::shared_ptr<AssetCell> cellNamed(std::string_view name) const {
        for (const auto& cell : driver.findAll<AssetCell>()) {
            if (cell->accessibilityLabel() == name) {
                return cell;
            }
        }
        return nullptr;
    }

    // Must stay ahead of the driver, which is constructed from it.
    std::shared_ptr<Choosing> screen = ui::make<Choosing>();
    lumesca::test::UiDriver driver{screen};
};

TEST_F(PickerTest, TheCameraHandsBackTheTakenPhotoAndTheEditedOne) {
    auto camera = ui::make<ImagePickerController>();
    camera->setSourceType(ImagePickerSourceType::Camera);
    camera->setAllowsEditing(true);
    camera->setDelegate(screen);
    present(camera);

    const auto photo = picture(640, 480);
    const auto cropped = picture(480, 480);
    // Passes a reference along with the photo on purpose, to show that the camera source drops it.
    ASSERT_TRUE(camera->pick(photo, cropped, "assets-library://ignored"));
    ASSERT_EQ(screen->picked.size(), 1u);
    // Compares pointers, so the delegate must receive the very image that was picked and not a
    // redrawn one.
    EXPECT_EQ(screen->picked[0].originalImage, photo);
    EXPECT_EQ(screen->picked[0].editedImage, cropped);
    EXPECT_EQ(screen->picked[0].mediaType, kMediaTypeImage);
    EXPECT_EQ(screen->picked[0].referenceURL, "") << "a photo just taken is not in the library";
}

TEST_F(PickerTest, WithoutEditingThereIsNoEditedImageAndTheLibraryGivesItsReference) {
    auto library = ui::make<ImagePickerController>();
    library->setDelegate(screen);
    // A cropped image is offered although editing is off, so the picker has to leave it out. The
    // picker is not presented here; pick() works without that.
    ASSERT_TRUE(library->pick(picture(10, 10), picture(5, 5), "assets-library://asset/1.JPG"));
    EXPECT_EQ(screen->picked[0].editedImage, nullptr);
    EXPECT_EQ(screen->picked[0].referenceURL, "assets-library://asset/1.JPG");

    library->setAllowsEditing(true);
    // No cropped image is given this time. With editing allowed, the original then stands in as
    // the edited one.
    ASSERT_TRUE(library->pick(picture(10, 10)));
    EXPECT_EQ(screen->picked[1].editedImage, screen->picked[1].originalImage)
        << "accepting the whole photo edits nothing away";
}

TEST_F(PickerTest, APhoneWithoutACameraCannotTakeAPhoto) {
    // Availability is set on the class, not on one picker, so it is in force before the camera
    // picker below is made.
    ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType::Camera, false);
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
    auto camera = ui::make<ImagePickerController>();
    camera->setSourceType(ImagePickerSourceType::Camera);
    camera->setDelegate(screen);
    EXPECT_FALSE(camera->pick(picture(10, 10)));

    auto videoOnly = ui::make<ImagePickerController>();
    // Accepting movies alone, this picker refuses a photo whatever its source.
    videoOnly->setMediaTypes({kMediaTypeMovie});
    EXPECT_FALSE(videoOnly->pick(picture(10, 10)));
    EXPECT_TRUE(screen->picked.empty());
}

TEST_F(PickerTest, ACancelWithoutItsOwnHandlingDismissesThePicker) {
    auto picker = ui::make<ImagePickerController>();
    picker->setDelegate(screen);
    present(picker);
    ASSERT_EQ(screen->presentedViewController(), picker);
    // The screen does not override the cancel callback, so the delegate's default handling runs
    // and dismisses the picker.
    EXPECT_TRUE(picker->cancel());
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(PickerTest, APersonPicksAnAlbumPhotoByTappingItsNamedCell) {
    fillAlbum();
    auto library = ui::make<ImagePickerController>();
    library->setDelegate(screen);
    present(library);

    EXPECT_EQ(library->shownPhotos(), (std::vector<std::size_t>{0, 1, 2, 3, 4}))
        << "a video or an item without a picture cannot be picked as a photo";
    // 照片6 would be the video at index 5 and 照片7 the photo without an image at index 6. Neither has
    // a cell in this picker.
    EXPECT_EQ(cellNamed("照片6"), nullptr);
    EXPECT_EQ(cellNamed("照片7"), nullptr);
    ASSERT_TRUE(driver.tap(cellNamed("照片3")));
    ASSERT_EQ(screen->picked.size(), 1u);
    EXPECT_EQ(screen->picked[0].referenceURL, "photo-2");
    // The width of 12 identifies photo-2 and shows that its own picture came back, not a reduced
    // one for the grid.
    EXPECT_EQ(screen->picked[0].originalImage->size().width, 12) << "the full-size picture";
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(PickerTest, ThePickersBarCancelsAndTheCameraShowsNoAlbum) {
    fillAlbum();
    auto camera = ui::make<ImagePickerController>();
    camera->setSourceType(ImagePickerSourceType::Camera);
    camera->setDelegate(screen);
    present(camera);
    // The album has been filled, so the absent cell is due to the camera source and not to an
    // empty library.
    EXPECT_EQ(cellNamed("照片1"), nullptr);
    ASSERT_TRUE(driver.tapText("取消"));
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(screen->picked.empty());
}

// Starts from a filled album, so that the indices in these tests refer to known items.
class AssetPickerTest : public PickerTest {
  protected:
    void SetUp() override {
        PickerTest::SetUp();
        fillAlbum();
    }

    // Presents a picker limited to three photos, with videos filtered out. Each call makes a new
    // picker with nothing selected.
    std::shared_ptr<AssetPickerController> picker() {
        auto made = ui::make<AssetPickerController>();
        made->setMaximumNumberOfSelection(3);
        made->setAssetsFilter(AssetsFilter::AllPhotos);
        made->setDelegate(screen);
        present(made);
        return made;
    }

    // Reduces assets to their references, so that content and order can be compared as one list of
    // strings.
    static std::vector<std::string> references(const std::vector<Asset>& assets) {
        std::vector<std::string> names;
        for (const auto& asset : assets) {
            names.push_back(asset.referenceURL);
        }
        return names;
    }
};

TEST_F(AssetPickerTest, PickedPhotosComeBackInAlbumOrderWhateverTheTapOrder) {
    auto chooser = picker();
    EXPECT_TRUE(chooser->select(4));
    EXPECT_TRUE(chooser->select(0));
    EXPECT_TRUE(chooser->select(2));
    // 4, 0 and 2 already fill the three places, so this is refused. Taking 0 out frees one for 1,
    // which leaves 4, 2 and 1, returned as 1, 2, 4.
    EXPECT_FALSE(chooser->select(3)) << "the maximum is three";
    EXPECT_TRUE(chooser->deselect(0));
    EXPECT_TRUE(chooser->select(1));
    ASSERT_TRUE(chooser->finish());
    ASSERT_EQ(screen->finished.size(), 1u);
    EXPECT_EQ(references(screen->finished[0]), (std::vector<std::string>{"photo-1", "photo-2", "photo-4"}));
    EXPECT_EQ(screen->finished[0][1].fullImage->size().width, 12) << "full-size pictures";
}

TEST_F(AssetPickerTest, TheFilterHidesVideosAndItemsWithoutPicturesStillCount) {
    auto chooser = picker();
    const auto shown = chooser->shownAssets();
    // Holds album indices, not grid positions: the video at 5 is skipped and the photo without an
    // image keeps index 6. Unlike the single-photo picker, this one offers that item.
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 2, 3, 4, 6}));
    // select() takes an album index too. Index 5 means the video, even though the sixth item shown
    // is number 6.
    EXPECT_FALSE(chooser->select(5)) << "a video is not offered";
    EXPECT_TRUE(chooser->select(6));
    ASSERT_TRUE(chooser->finish());
    EXPECT_EQ(screen->finished[0][0].fullImage, nullptr) << "the caller decides what to do with it";
}

TEST_F(AssetPickerTest, ACellTappedByItsNameSelectsThatPhoto) {
    auto chooser = picker();
    ASSERT_TRUE(driver.tap(cellNamed("照片2")));
    ASSERT_TRUE(driver.tap(cellNamed("照片5")));
    // The names 照片2 and 照片5 count from 1, so the selection holds indices 1 and 4.
    EXPECT_EQ(chooser->selection(), (std::vector<std::size_t>{1, 4}));
    ASSERT_TRUE(driver.tap(cellNamed("照片2")));
    EXPECT_EQ(chooser->selection(), (std::vector<std::size_t>{4})) << "a second tap deselects";
    ASSERT_TRUE(driver.tapText("完成"));
    EXPECT_EQ(references(screen->finished.at(0)), (std::vector<std::string>{"photo-4"}));
}

TEST_F(AssetPickerTest, AFinishTheScreenRefusesLeavesThePickerOpen) {
    // The screen now records a finish without closing the picker, so one picker can finish more
    // than once.
    screen->dismissOnFinish = false;
    auto chooser = picker();
    // An empty selection is refused by default, and the delegate is not called.
    EXPECT_FALSE(chooser->finish()) << "nothing selected";
    EXPECT_TRUE(screen->finished.empty());
    chooser->setAllowsEmptySelection(true);
    ASSERT_TRUE(chooser->finish()) << "an empty pick, once allowed, is reported";
    ASSERT_EQ(screen->finished.size(), 1u);
    EXPECT_TRUE(screen->finished[0].empty());
    chooser->select(0);
    ASSERT_TRUE(chooser->finish());
    // Gives any dismissal time to complete, so finding the picker still presented means that none
    // was begun.
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(screen->presentedViewController(), chooser);
    // Cancelling does not go through the finish callback, so the switched-off dismissal does not
    // hold the picker open.
    EXPECT_TRUE(chooser->cancel());
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(screen->presentedViewController(), nullptr) << "cancel closes it by default";
}

}  // namespace
}  // namespace sdk::test
