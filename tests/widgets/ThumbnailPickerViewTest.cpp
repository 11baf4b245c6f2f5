/*
 * Drives a thumbnail strip picker through layout, selection by code, touches and reloads, using a
 * numbered photo source that also records the selections reported to it. A test builds the source,
 * gets a laid-out picker from the fixture, then acts and compares frames, tags, picture names and
 * reported indexes. Layout is settled as soon as the picker is returned, but pictures arrive later
 * through the main loop, so a test must wait before it reads them. The source is shared with the
 * picker, and changing its count takes effect at the next reload.
 */
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "support/RealTimeWait.h"
#include "widgets/ThumbnailPickerView.h"

namespace lumesca {
namespace {

// Plays both roles for the picker, so one object decides what is shown and collects what is
// reported. The test keeps its own shared pointer because the delegate is handed over as a weak
// one.
class Photos : public ThumbnailPickerViewDataSource, public ThumbnailPickerViewDelegate {
  public:
    explicit Photos(std::size_t count) : count(count) {}

    std::size_t numberOfImagesForThumbnailPickerView(ThumbnailPickerView&) override { return count; }
    ui::ImagePtr thumbnailPickerView_imageAtIndex(const ThumbnailPickerView&, std::size_t index) override {
        // Atomic because pictures are fetched in the background, while the other members are plain
        // values.
        ++fetches;
        return ui::Image::named("photo" + std::to_string(index));
    }
    void thumbnailPickerView_didSelectImageWithIndex(ThumbnailPickerView&, std::size_t index) override {
        selections.push_back(index);
    }

    std::size_t count;
    std::atomic<int> fetches{0};
    std::vector<std::size_t> selections;
};

class ThumbnailPickerViewTest : public test::ComponentFixture {
  protected:
    // A null source leaves the picker with neither data source nor delegate. The layout pass comes
    // last so that the thumbnails exist before the test looks at them.
    std::shared_ptr<ThumbnailPickerView> makePicker(double width, const std::shared_ptr<Photos>& photos) {
        auto picker = ui::make<ThumbnailPickerView>(ui::Rect{0, 0, width, 40});
        if (photos) {
            picker->setDataSource(photos);
            picker->setDelegate(std::weak_ptr<ThumbnailPickerViewDelegate>(photos));
        }
        picker->layoutIfNeeded();
        return picker;
    }

    // Lets the background fetches finish and their pictures land on the main loop.
    static void awaitPictures(const std::shared_ptr<ThumbnailPickerView>& picker) {
        // The condition is checked again as the loop runs and holds once each subview is an image
        // view with a picture. The strip must exist: a picker without images has a null content
        // view, which would be dereferenced here.
        EXPECT_TRUE(test::runMainLoopUntil([&picker] {
            for (const auto& view : picker->contentView()->subviews()) {
                const auto thumbnail = std::dynamic_pointer_cast<ui::ImageView>(view);
                if (!thumbnail || !thumbnail->image()) {
                    return false;
                }
            }
            return true;
        }));
    }

    static std::vector<std::string> shownPictures(const std::shared_ptr<ThumbnailPickerView>& picker) {
        std::vector<std::string> names;
        for (const auto& view : picker->contentView()->subviews()) {
            // Call awaitPictures first, since a thumbnail whose picture has not landed yet has no
            // image to take a name from.
            names.push_back(std::dynamic_pointer_cast<ui::ImageView>(view)->image()->name());
        }
        return names;
    }
};

TEST_F(ThumbnailPickerViewTest, AllImagesShowWhenTheyFitAndTheStripIsCentred) {
    const auto photos = std::make_shared<Photos>(5);
    const auto picker = makePicker(200, photos);
    EXPECT_EQ(picker->visibleThumbnailsCount(), 5u);
    // Five thumbnails of 16 points with 1-point gaps take 5 * 16 + 4 = 84 points. Centring gives x
    // = (200 - 84) / 2 = 58 and y = (40 - 13) / 2 = 13.5.
    EXPECT_EQ(picker->contentView()->frame(), (ui::Rect{58, 13.5, 84, 13}));
    awaitPictures(picker);
    EXPECT_EQ(shownPictures(picker),
              (std::vector<std::string>{"photo0", "photo1", "photo2", "photo3", "photo4"}));
    // Image 4 starts after four steps of 17 points, at x = 68 within the strip.
    EXPECT_EQ(picker->contentView()->viewWithTag(104)->frame(), (ui::Rect{68, 0, 16, 13}));
    EXPECT_EQ(picker->selectedIndex(), ThumbnailPickerView::kNotFound);
    EXPECT_EQ(picker->bigThumbnailImageView(), nullptr);
}

TEST_F(ThumbnailPickerViewTest, ManyImagesShowAnEvenSampleWithTheFirstAndTheLast) {
    const auto photos = std::make_shared<Photos>(30);
    const auto picker = makePicker(200, photos);
    // Eleven thumbnails need 11 * 16 + 10 = 186 points; a twelfth would need 203 and overflow the
    // 200 available.
    EXPECT_EQ(picker->visibleThumbnailsCount(), 11u);
    // Position i shows image 29 * i / 10 rounded down: position 1 gives 2.9, so 2, and position 10
    // gives exactly 29.
    EXPECT_EQ(picker->shownIndexes(), (std::vector<std::size_t>{0, 2, 5, 8, 11, 14, 17, 20, 23, 26, 29}));
    EXPECT_EQ(picker->contentView()->bounds().width(), 186);
    awaitPictures(picker);
    EXPECT_EQ(shownPictures(picker).back(), "photo29");
}

TEST_F(ThumbnailPickerViewTest, SelectingByCodeMovesTheBigThumbnailToTheNearestShownOneQuietly) {
    const auto photos = std::make_shared<Photos>(30);
    const auto picker = makePicker(200, photos);
    picker->setSelectedIndex(3);
    const auto big = picker->bigThumbnailImageView();
    ASSERT_TRUE(big);
    // Image 3 has no thumbnail; 4 neither; 2 does.
    EXPECT_EQ(big->tag(), 102 + 900);
    EXPECT_EQ(big->bounds().size, (ui::Size{36, 27}));
    const auto under = picker->contentView()->viewWithTag(102);
    // The big view is a child of the picker and the thumbnail a child of the strip, so the centres
    // compare only after conversion.
    EXPECT_EQ(big->center(), picker->contentView()->convertPoint(under->center(), picker.get()));
    EXPECT_EQ(picker->subviews().back(), big);
    EXPECT_TRUE(photos->selections.empty());
    EXPECT_TRUE(test::runMainLoopUntil([&big] { return big->image() != nullptr; }));
    // Position and picture differ on purpose: the big view sits over thumbnail 2 but shows the
    // selected image 3.
    EXPECT_EQ(big->image()->name(), "photo3");
}

TEST_F(ThumbnailPickerViewTest, ADragAcrossTheStripReportsEveryMoveWithinTheImages) {
    const auto photos = std::make_shared<Photos>(30);
    const auto picker = makePicker(200, photos);
    const ui::Rect strip = picker->contentView()->frame();

    picker->touchDown({strip.minX(), 20});
    // The strip spans 7 to 193, so the moves run from -3 to 201 and cover both ends from outside.
    // Positions beyond the strip must clamp to image 0 or 29.
    for (double x = strip.minX() - 10; x <= strip.maxX() + 10; x += 4) {
        picker->touchMoved({x, 20});
    }
    picker->touchUp({strip.maxX() + 10, 20});

    ASSERT_GE(photos->selections.size(), 2u);
    EXPECT_EQ(photos->selections.front(), 0u);
    EXPECT_EQ(photos->selections.back(), 29u);
    for (std::size_t index = 1; index < photos->selections.size(); ++index) {
        // A finger moving right may repeat an index but must never step back.
        EXPECT_GE(photos->selections[index], photos->selections[index - 1]);
        EXPECT_LE(photos->selections[index], 29u);
    }
    EXPECT_EQ(picker->selectedIndex(), 29u);
}

TEST_F(ThumbnailPickerViewTest, ATouchPicksByTheThumbnailUnderTheFinger) {
    const auto photos = std::make_shared<Photos>(30);
    const auto picker = makePicker(200, photos);
    const ui::Rect strip = picker->contentView()->frame();
    // The fourth thumbnail (at 51 to 67 in the strip) stands for image 29 * 3 / 10.
    picker->touchDown({strip.minX() + 55, 20});
    picker->touchUp({strip.minX() + 55, 20});
    // One entry only: lifting the finger at the same spot must not report the image a second time.
    EXPECT_EQ(photos->selections, std::vector<std::size_t>{8});
    EXPECT_EQ(picker->bigThumbnailImageView()->tag(), 108 + 900);
}

TEST_F(ThumbnailPickerViewTest, OneThumbnailForSeveralImagesShowsTheFirstAndStillSelects) {
    const auto photos = std::make_shared<Photos>(3);
    // 20 points hold a single thumbnail.
    const auto picker = makePicker(20, photos);
    EXPECT_EQ(picker->visibleThumbnailsCount(), 1u);
    EXPECT_EQ(picker->shownIndexes(), std::vector<std::size_t>{0});
    EXPECT_EQ(picker->contentView()->bounds().width(), 16);

    const ui::Rect strip = picker->contentView()->frame();
    picker->touchDown({strip.midX(), 20});
    picker->touchMoved({strip.maxX() - 0.5, 20});
    picker->touchUp({strip.maxX(), 20});
    // The strip spans 2 to 18. Touching its middle at 10 picks image 0, moving to 17.5 picks image
    // 1, and lifting at 18 adds nothing.
    EXPECT_EQ(photos->selections, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(picker->bigThumbnailImageView()->tag(), 100 + 900);
}

TEST_F(ThumbnailPickerViewTest, WithoutImagesNothingShowsAndNothingIsSelected) {
    // Covers a picker with no data source at all and one whose source reports zero images; both
    // must end up without a strip.
    for (const auto& photos : {std::shared_ptr<Photos>(), std::make_shared<Photos>(0)}) {
        const auto picker = makePicker(200, photos);
        EXPECT_EQ(picker->contentView(), nullptr);
        picker->touchDown({100, 20});
        picker->touchMoved({150, 20});
        picker->touchUp({150, 20});
        EXPECT_EQ(picker->selectedIndex(), ThumbnailPickerView::kNotFound);
        if (photos) {
            EXPECT_TRUE(photos->selections.empty());
        }
    }
}

TEST_F(ThumbnailPickerViewTest, ThumbnailsLeavingTheStripWaitForReuseUntilMemoryRunsShort) {
    const auto photos = std::make_shared<Photos>(5);
    const auto picker = makePicker(200, photos);
    awaitPictures(picker);
    photos->count = 30;
    picker->reloadData();
    // Of 0..4, the thumbnails of 0 and 2 stay; those of 1, 3 and 4 are recycled and at once reused.
    EXPECT_EQ(picker->contentView()->subviews().size(), 11u);
    EXPECT_EQ(picker->reusableThumbnailCount(), 0u);
    photos->count = 5;
    picker->reloadData();
    EXPECT_EQ(picker->contentView()->subviews().size(), 5u);
    // Going back to five images keeps 0 and 2, drops nine thumbnails and needs three for 1, 3 and
    // 4, so some are left over.
    EXPECT_GT(picker->reusableThumbnailCount(), 0u);
    os::NotificationCenter::defaultCenter().post(ui::kApplicationDidReceiveMemoryWarningNotification);
    // Read straight after the post, so the pool has to be emptied before post returns.
    EXPECT_EQ(picker->reusableThumbnailCount(), 0u);
    // Emptying the pool must not cost the thumbnails still in the strip their pictures.
    awaitPictures(picker);
}

}  // namespace
}  // namespace lumesca
