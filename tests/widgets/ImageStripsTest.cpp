/*
 * Exercises two photo strips, a grid that opens the album, camera and viewer, and a content view
 * that runs in slot mode or button mode. The fixture puts the grid on a composer screen inside a
 * navigation controller, and a driver taps and reads what is on screen. One recording delegate
 * serves both strips, so a test acts on a view and then reads what the delegate was told. Photos
 * are put straight into a view's own list, and a reload has to follow before cells, heights or
 * buttons match that list.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "platform/sdk/AssetPickerController.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/sdk/PhotoLibrary.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "screens/BigImageViewController.h"
#include "screens/ImageCollectionView.h"
#include "support/UiDriver.h"
#include "widgets/CommonAlertView.h"
#include "widgets/ImageContentView.h"

namespace lumesca {
namespace {

// Plays the composer for both strips: it answers their optional questions from plain fields and
// records the calls it receives, so tests can check the order, counts and arguments afterwards.
class Composer : public ImageCollectionViewDelegate, public ImageContentViewDelegate {
  public:
    void reloadData_viewHeight(const std::vector<ui::ImagePtr>& images, double height) override {
        reports.emplace_back(images.size(), height);
    }
    // An unset answer leaves the choice to the grid, which then shows its add item while there is
    // room. Tests set it to false to refuse the item.
    std::optional<bool> showAddButtonInView(ImageCollectionView&) override { return showAddItem; }
    std::optional<int> numberOfPhotos() override { return slotMaximum; }

    void imageExViewDidOkImageContentViewDelegate(RemoteImageViewEx& slot) override {
        slotsTapped.push_back(slot.tag());
    }
    // Keeps the size of the list as well as the photo, so a test can tell that the whole strip was
    // handed over and not just the tapped picture.
    void selectedImage_imageArr(const ui::ImagePtr& image, const std::vector<ui::ImagePtr>& images) override {
        photosTapped.push_back(image);
        listSizes.push_back(images.size());
    }
    void addPhotoBtnActionImageContentViewDelegate(ui::Button&) override { ++addTapped; }

    std::optional<bool> showAddItem;
    // While unset, the slot view offers an add slot after four photos; set to 4, it offers none at
    // that count.
    std::optional<int> slotMaximum;
    std::vector<std::pair<std::size_t, double>> reports;
    std::vector<int> slotsTapped;
    std::vector<ui::ImagePtr> photosTapped;
    std::vector<std::size_t> listSizes;
    int addTapped = 0;
};

class ImageStripsTest : public test::ComponentFixture {
  protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        navigation_->pushViewController(composerScreen_, false);
        // The width of 320 decides the cell size, while the height of 10 is a starting value that
        // a reload replaces.
        grid_ = ui::make<ImageCollectionView>(ui::Rect{0, 100, 320, 10}, composerScreen_);
        composerScreen_->view()->addSubview(grid_);
    }

    // Appends to the photos already held, so calling it with 6 and then 3 leaves 9. It does not
    // reload the grid, so a test that counts items has to do that itself.
    void holdPhotos(std::size_t count) {
        for (std::size_t index = 0; index < count; ++index) {
            grid_->arrImage()->push_back(picture(30, 20));
        }
    }

    // Numbers each asset's address by its position, and the tests select by that same position.
    // The library is a shared object, not one owned by the fixture.
    void fillAlbum(std::size_t count) {
        for (std::size_t index = 0; index < count; ++index) {
            sdk::PhotoLibrary::shared().addAsset(
                {sdk::AssetKind::Photo, picture(64, 48), "assets-library://" + std::to_string(index)});
        }
    }

    // Gives null when nothing, or some other kind of controller, is presented after the grid is
    // asked to pick.
    std::shared_ptr<sdk::AssetPickerController> openAlbum() {
        grid_->pickImage();
        return std::dynamic_pointer_cast<sdk::AssetPickerController>(
            composerScreen_->presentedViewController());
    }

    std::shared_ptr<ui::ViewController> composerScreen_ = ui::make<ui::ViewController>();
    // Members are built in the order they are declared, and the driver below takes this
    // controller, so the navigation controller has to stay above it.
    std::shared_ptr<ui::NavigationController> navigation_ =
        ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
    std::unique_ptr<test::UiDriver> driver_ = std::make_unique<test::UiDriver>(navigation_);
    std::shared_ptr<Composer> composer_ = std::make_shared<Composer>();
    std::shared_ptr<ImageCollectionView> grid_;
};

TEST_F(ImageStripsTest, TheGridHasAnAddItemWhileThereIsRoomAndReportsItsHeight) {
    grid_->setDelegate(composer_);
    // Three columns share what is left of 320 after 40 points of spacing: 280 / 3 is about 93.33
    // wide, and three quarters of that gives a height of 70.
    const double cell = (320.0 - 30 - 10) / 3;
    EXPECT_EQ(grid_->cellSize(), (ui::Size{cell, cell * 0.75}));
    holdPhotos(6);
    grid_->reloadData();
    EXPECT_EQ(grid_->collection()->numberOfItems(0), 7);
    // Six photos and the add item make 7 items, hence 3 rows: 3 * (70 + 10) + 10 = 250.
    EXPECT_NEAR(grid_->fViewHeight(), 3 * (cell * 0.75 + 10) + 10, 1e-9);
    EXPECT_EQ(grid_->frame().height(), grid_->fViewHeight());
    ASSERT_EQ(composer_->reports.size(), 1u);
    // The report counts photos, so it says 6 although the grid shows 7 items.
    EXPECT_EQ(composer_->reports[0].first, 6u);

    holdPhotos(3);
    grid_->reloadData();
    // Nine photos fill the grid and the add item goes away. That is still 3 rows, so the height
    // stays at 250.
    EXPECT_EQ(grid_->collection()->numberOfItems(0), 9);
    EXPECT_NEAR(grid_->fViewHeight(), 3 * (cell * 0.75 + 10) + 10, 1e-9);
}

TEST_F(ImageStripsTest, AGridWhoseComposerRefusesTheAddItemShowsOnlyPhotos) {
    composer_->showAddItem = false;
    grid_->setDelegate(composer_);
    grid_->reloadData();
    EXPECT_EQ(grid_->collection()->numberOfItems(0), 0);
    // With no photos and no add item there are no rows, and just the fixed 10 points of the height
    // formula remain.
    EXPECT_EQ(grid_->fViewHeight(), 10);
    holdPhotos(2);
    grid_->reloadData();
    EXPECT_EQ(grid_->collection()->numberOfItems(0), 2);
}

TEST_F(ImageStripsTest, PickingMorePhotosThanTheRoomLeftAddsNothing) {
    grid_->setDelegate(composer_);
    holdPhotos(6);
    grid_->reloadData();
    fillAlbum(5);
    const auto album = openAlbum();
    ASSERT_TRUE(album);
    // The album allows 9 selections even though 6 photos are held, so the room left is checked
    // when the selection is finished, not while photos are being selected.
    EXPECT_EQ(album->maximumNumberOfSelection(), 9);
    for (std::size_t index = 0; index < 5; ++index) {
        ASSERT_TRUE(album->select(index));
    }
    ASSERT_TRUE(album->finish());
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(driver_->visibleAlert());
    ASSERT_TRUE(alert);
    // The message names the limit of 9, the 6 already chosen and the 3 that may still be added.
    // The five picks are refused as a whole, not cut down to three.
    EXPECT_EQ(alert->message(), "最多选择9张图片,已经选择了6张，最多只能选择3张了。");
    EXPECT_EQ(grid_->arrImage()->size(), 6u);
    // The album stays open after the refusal, so the user can change the selection.
    EXPECT_EQ(composerScreen_->presentedViewController(), album);
}

TEST_F(ImageStripsTest, PickedPhotosAreAddedInAlbumOrder) {
    grid_->setDelegate(composer_);
    holdPhotos(1);
    fillAlbum(4);
    const auto album = openAlbum();
    // Selected in reverse on purpose: asset 3 comes before asset 1 here, yet they must land in the
    // grid as 1 and then 3, behind the photo already held at position 0.
    ASSERT_TRUE(album->select(3));
    ASSERT_TRUE(album->select(1));
    ASSERT_TRUE(album->finish());
    advance(1);
    EXPECT_EQ(composerScreen_->presentedViewController(), nullptr);
    ASSERT_EQ(grid_->arrImage()->size(), 3u);
    EXPECT_EQ((*grid_->arrImage())[1], sdk::PhotoLibrary::shared().assets()[1].fullImage);
    EXPECT_EQ((*grid_->arrImage())[2], sdk::PhotoLibrary::shared().assets()[3].fullImage);
    // The test never reloads the grid here, so this report shows that adding picked photos reloads
    // it.
    EXPECT_EQ(composer_->reports.back().first, 3u);
}

TEST_F(ImageStripsTest, TheAddItemOffersTheAlbumOrTheCameraAndACameraPhotoIsAdded) {
    grid_->setDelegate(composer_);
    grid_->reloadData();
    driver_->window()->layoutIfNeeded();
    // In an empty grid the add item is the first item, so index 0 opens the choice of album,
    // camera or cancel.
    ASSERT_TRUE(grid_->collection()->tapItem({0, 0}));
    ASSERT_TRUE(driver_->visibleAlert());
    EXPECT_EQ(driver_->visibleAlert()->buttonTitles(), (std::vector<std::string>{"相册", "拍照", "取消"}));
    ASSERT_TRUE(driver_->answerAlert("拍照"));
    const auto camera =
        std::dynamic_pointer_cast<sdk::ImagePickerController>(composerScreen_->presentedViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType(), sdk::ImagePickerSourceType::Camera);
    EXPECT_TRUE(camera->allowsEditing());
    // The first picture is the original and the second the edited one. Their sizes differ so that
    // the size check below can tell which was kept.
    ASSERT_TRUE(camera->pick(picture(80, 60), picture(40, 40)));
    advance(1);
    ASSERT_EQ(grid_->arrImage()->size(), 1u);
    // The edited picture, through JPEG.
    EXPECT_EQ(grid_->arrImage()->front()->size(), (ui::Size{40, 40}));
}

TEST_F(ImageStripsTest, WithoutACameraTheGridSaysSo) {
    sdk::ImagePickerController::setSourceTypeAvailable(sdk::ImagePickerSourceType::Camera, false);
    grid_->snapImage();
    // The notice is found by its text while no controller is presented, so a missing camera must
    // not open an empty picker.
    EXPECT_EQ(composerScreen_->presentedViewController(), nullptr);
    EXPECT_TRUE(driver_->findByText("该设备没有拍照功能"));
    EXPECT_TRUE(driver_->findByText("知道了"));
}

TEST_F(ImageStripsTest, DeletingInTheViewerShortensTheGridAtOnce) {
    grid_->setDelegate(composer_);
    holdPhotos(3);
    grid_->reloadData();
    driver_->window()->layoutIfNeeded();
    ASSERT_TRUE(grid_->collection()->tapItem({0, 1}));
    advance(1);
    const auto viewer = std::dynamic_pointer_cast<BigImageViewController>(navigation_->topViewController());
    ASSERT_TRUE(viewer);
    // Compares pointers, not contents: viewer and grid share one list object, which is how a
    // deletion in the viewer reaches the grid.
    EXPECT_EQ(viewer->arrImages(), grid_->arrImage());
    EXPECT_EQ(viewer->nIndex(), 1);
    driver_->window()->layoutIfNeeded();
    ASSERT_TRUE(driver_->tapText("删除")) << driver_->dump();
    // No time is advanced after the tap, so the grid must already have been reloaded: 2 photos
    // plus the add item make 3 items.
    EXPECT_EQ(grid_->arrImage()->size(), 2u);
    EXPECT_EQ(composer_->reports.back().first, 2u);
    EXPECT_EQ(grid_->collection()->numberOfItems(0), 3);
}

TEST_F(ImageStripsTest, SlotsShowThePhotosThenTheAddSlot) {
    const auto area = ImageContentView::initWithFrameForSendClassroomTalk_imageArr({0, 0, 375, 300}, {});
    driver_->window()->addSubview(area);
    std::vector<ui::ImagePtr> photos;
    for (int index = 0; index < 4; ++index) {
        photos.push_back(picture(10 + index, 10));
    }
    area->setImageArrFromClassroomPlus(photos);
    const auto& slots = area->slots();
    ASSERT_EQ(slots.size(), 9u);
    // Three columns give a side of 105. Slot 4 is the middle of the second row, at x = 105 + 20 =
    // 125 and y = 79.8 + 20 = 99.8.
    const double side = (375 - 60) / 3.0;
    EXPECT_TRUE(test::rectsNear(slots[4]->frame(), {side + 20, 0.76 * side + 20, side, 0.76 * side}));
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_FALSE(slots[index]->isHidden());
        EXPECT_EQ(slots[index]->image(), photos[index]);
    }
    EXPECT_FALSE(slots[4]->isHidden());
    EXPECT_EQ(slots[4]->image()->name(), ImageContentView::kAddImageName);
    for (std::size_t index = 5; index < 9; ++index) {
        EXPECT_TRUE(slots[index]->isHidden());
    }

    area->setDelegate(composer_);
    ASSERT_TRUE(driver_->tap(slots[4]));
    // The tag of a slot equals its index, so tapping the add slot after four photos reports 4.
    EXPECT_EQ(composer_->slotsTapped, std::vector<int>{4});

    // Nine photos take up all nine slots, leaving none for the add picture. The five new entries
    // share one picture object.
    photos.resize(9, picture(5, 5));
    area->setImageArrFromClassroomPlus(photos);
    for (const auto& slot : slots) {
        EXPECT_FALSE(slot->isHidden());
        EXPECT_NE(slot->image()->name(), ImageContentView::kAddImageName);
    }
    // A composer that allows four photos gets no add slot after the fourth.
    composer_->slotMaximum = 4;
    photos.resize(4);
    area->setImageArrFromClassroomPlus(photos);
    EXPECT_TRUE(slots[4]->isHidden());
}

TEST_F(ImageStripsTest, ButtonModeShowsRowsOfFourAndAnAddButtonUntilEight) {
    auto area = ui::make<ImageContentView>(ui::Rect{0, 0, 375, 200});
    area->setDelegate(composer_);
    driver_->window()->addSubview(area);
    area->reloadImageContentViewFrame();
    // Without photos, button mode builds nothing at all, not even the add button.
    EXPECT_TRUE(area->subviews().empty());

    for (int index = 0; index < 3; ++index) {
        area->imageArr().push_back(picture(20, 10));
    }
    area->reloadImageContentViewFrame();
    // Four columns give a side of 81.25. The add button follows three photos, so x = 3 * 84.25 + 3
    // = 255.75 on the first row.
    const double side = (375 - 50) / 4.0;
    const auto add = std::dynamic_pointer_cast<ui::Button>(area->viewWithTag(103));
    ASSERT_TRUE(add);
    EXPECT_EQ(add->currentBackgroundImage()->name(), ImageContentView::kAddImageName);
    EXPECT_TRUE(test::rectsNear(add->frame(), {3 * (side + 3) + 3, 22, side, 0.76 * side}));
    ASSERT_TRUE(driver_->tap(add));
    EXPECT_EQ(composer_->addTapped, 1);
    // Tags start at 100, so 101 is the second photo and 103 above was the add button in fourth
    // place.
    ASSERT_TRUE(driver_->tap(area->viewWithTag(101)));
    EXPECT_EQ(composer_->photosTapped, std::vector<ui::ImagePtr>{area->imageArr()[1]});
    EXPECT_EQ(composer_->listSizes, std::vector<std::size_t>{3});

    area->imageArr().resize(8, picture(20, 10));
    area->reloadImageContentViewFrame();
    // Two full rows: a picture and a cover button per photo, no add button.
    EXPECT_EQ(area->subviews().size(), 16u);
    // Tag 107 is the eighth photo, in the second row: 61.75 + 5 + 22 = 88.75.
    EXPECT_NEAR(area->viewWithTag(107)->frame().y(), 0.76 * side + 5 + 22, 1e-9);
}

}  // namespace
}  // namespace lumesca
