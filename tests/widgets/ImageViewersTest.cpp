/*
 * Exercises two full-screen picture viewers: one pages through a picture list it shares with its
 * caller and can delete from it, the other loads pictures by address and keeps reduced copies. The
 * first is pushed on a navigation controller and the second is presented over the home screen.
 * Layout runs before frames and page offsets are read. Page changes come from a drag, or from
 * setting the scroll offset and then calling the end-of-scroll handler by hand.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "platform/img/Bitmap.h"
#include "platform/sdk/WebImageManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "screens/BigImageViewController.h"
#include "screens/DetailImageViewController.h"
#include "support/UiDriver.h"

namespace lumesca {
namespace {

// Holds the same list object as the viewer, so the size noted during a call shows whether the
// picture had already been removed by then.
class Deletions : public BigImageViewControllerDelegate {
  public:
    explicit Deletions(std::shared_ptr<BigImageViewController::ImageList> list) : list(std::move(list)) {}
    void deleteImage(int index) override {
        indexes.push_back(index);
        sizesSeen.push_back(list->size());
    }
    std::shared_ptr<BigImageViewController::ImageList> list;
    std::vector<int> indexes;
    std::vector<std::size_t> sizesSeen;
};

class ImageViewersTest : public test::ComponentFixture {
  protected:
    // Five pictures of different sizes; the list object is the caller's.
    static std::shared_ptr<BigImageViewController::ImageList> fivePictures() {
        auto list = std::make_shared<BigImageViewController::ImageList>();
        for (int index = 1; index <= 5; ++index) {
            // Sizes run from 100 x 50 to 500 x 250, so a picture can be recognised by the frame it
            // is fitted to.
            list->push_back(picture(100 * index, 50 * index));
        }
        return list;
    }

    std::shared_ptr<BigImageViewController> openViewer(
        std::shared_ptr<BigImageViewController::ImageList> list, int index, bool showDelete) {
        auto viewer = ui::make<BigImageViewController>(std::move(list), index, showDelete);
        navigation_->pushViewController(viewer, false);
        driver_->window()->layoutIfNeeded();
        return viewer;
    }

    // The order of these three members matters: the navigation controller is built from the home
    // screen, and the driver from the navigation controller.
    std::shared_ptr<ui::ViewController> home_ = ui::make<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation_ = ui::make<ui::NavigationController>(home_);
    std::unique_ptr<test::UiDriver> driver_ = std::make_unique<test::UiDriver>(navigation_);
};

TEST_F(ImageViewersTest, TheViewerCountsPagesAsTheyAreSwiped) {
    const auto list = fivePictures();
    const auto viewer = openViewer(list, 2, false);
    const double width = ui::Screen::main().width();
    // The counter starts at one while the index starts at zero, so opening at 2 shows page 3.
    EXPECT_EQ(viewer->counterLabel()->text(), "3/5");
    EXPECT_EQ(viewer->scrollView()->contentOffset().x, 2 * width);
    EXPECT_EQ(viewer->scrollView()->contentSize().width, 5 * width);
    // The fourth picture (400 x 200) fitted to the 375 x 667 screen on its page.
    EXPECT_TRUE(
        test::rectsNear(viewer->arrImageViews()[3]->frame(), {3 * width, 667 / 2.0 - 93.75, 375, 187.5}));

    // Dragging by 60 percent of a page is enough to settle on the next one, from index 2 to 3.
    ASSERT_TRUE(viewer->scrollView()->drag({width * 0.6, 0}));
    advance(1);
    EXPECT_EQ(viewer->counterLabel()->text(), "4/5");
    EXPECT_EQ(viewer->nIndex(), 3);
    // The viewer was opened without deletion, so no delete button may be found.
    EXPECT_FALSE(driver_->findByText("删除"));
}

TEST_F(ImageViewersTest, DeletingKeepsTheIndexOrStepsBackFromTheEnd) {
    const auto list = fivePictures();
    const auto third = (*list)[2];
    const auto viewer = openViewer(list, 1, true);
    const auto deletions = std::make_shared<Deletions>(list);
    viewer->setDelegate(deletions);

    ASSERT_TRUE(driver_->tapText("删除"));
    // Removing index 1 of five moves the old third picture into its place, so the index stays at 1
    // and the counter reads 2 of 4.
    EXPECT_EQ(viewer->counterLabel()->text(), "2/4");
    EXPECT_EQ(viewer->arrImageViews()[1]->image(), third);
    EXPECT_EQ(list->size(), 4u);

    // Goes to the last of the four pages. Setting the offset is followed by the scroll handler so
    // that the viewer takes over the new page before the delete.
    viewer->scrollView()->setContentOffset({3 * ui::Screen::main().width(), 0});
    viewer->scrollViewDidEndDecelerating(*viewer->scrollView());
    ASSERT_TRUE(driver_->tapText("删除"));
    // Deleting at index 3 leaves three pictures, so the viewer steps back to index 2. The delegate
    // is told 2 as well, the index after that step.
    EXPECT_EQ(viewer->counterLabel()->text(), "3/3");
    // The delegate hears of each deletion with the caller's list already shorter.
    EXPECT_EQ(deletions->indexes, (std::vector<int>{1, 2}));
    EXPECT_EQ(deletions->sizesSeen, (std::vector<std::size_t>{4, 3}));
}

TEST_F(ImageViewersTest, DeletingTheLastPictureLeavesAnEmptyViewerWithoutDelete) {
    auto list = std::make_shared<BigImageViewController::ImageList>(
        BigImageViewController::ImageList{picture(40, 40)});
    const auto viewer = openViewer(list, 0, true);
    const auto deletions = std::make_shared<Deletions>(list);
    viewer->setDelegate(deletions);

    ASSERT_TRUE(driver_->tapText("删除"));
    EXPECT_TRUE(list->empty());
    // With nothing left the index rests at 0 instead of going negative, and the counter reads zero
    // of zero.
    EXPECT_EQ(viewer->nIndex(), 0);
    EXPECT_EQ(viewer->counterLabel()->text(), "0/0");
    EXPECT_TRUE(viewer->rightButton()->isHidden());
    EXPECT_FALSE(driver_->tapText("删除"));
    // Calling the deletion directly gets round the hidden button. On an empty list it must do
    // nothing, so the delegate still has a single entry.
    viewer->delImage();
    EXPECT_EQ(deletions->indexes, std::vector<int>{0});
}

TEST_F(ImageViewersTest, TapsShowAndHideTheBarFromTheSecondOn) {
    const auto viewer = openViewer(fivePictures(), 0, false);
    EXPECT_FALSE(viewer->navigationBar()->isHidden());
    // The first call leaves the bar visible, and the toggling begins with the second. A change
    // that toggles on every call would break this.
    viewer->keyboardHide();
    EXPECT_FALSE(viewer->navigationBar()->isHidden());
    viewer->keyboardHide();
    EXPECT_TRUE(viewer->navigationBar()->isHidden());
    viewer->keyboardHide();
    EXPECT_FALSE(viewer->navigationBar()->isHidden());
}

TEST_F(ImageViewersTest, TheDetailViewerOpensOnTheGivenPictureAndKeepsSmallCopies) {
    const std::vector<std::string> urls = {"http://img.lumesca.cn/a.jpg", "http://img.lumesca.cn/b.jpg",
                                           "http://img.lumesca.cn/c.jpg"};
    // Storing the third picture in the cache beforehand lets its page show it without an answer
    // from the network.
    sdk::WebImageManager::shared().cache().store(urls[2], picture(1200, 900), "");
    auto viewer = ui::make<DetailImageViewController>(urls, 2.0);
    home_->presentViewController(viewer, false);
    driver_->window()->layoutIfNeeded();
    EXPECT_EQ(viewer->counterLabel()->text(), "3/3");
    advance(1);
    EXPECT_EQ(viewer->imageScrollView()->contentOffset().x, 2 * ui::Screen::main().width());

    const auto kept = viewer->pageViews()[2]->image();
    ASSERT_TRUE(kept && kept->bitmap());
    // The 1200 x 900 picture is kept at two thirds of its size, 800 x 600, with its proportions
    // unchanged.
    EXPECT_EQ(kept->bitmap()->height(), 600);
    EXPECT_EQ(kept->bitmap()->width(), 800);
    // A picture still loading, or failing, shows the placeholder.
    EXPECT_EQ(viewer->pageViews()[0]->image()->name(), DetailImageViewController::kPlaceholderImageName);
    // Answers a waiting request with a failure; the first page must go on showing the placeholder
    // afterwards.
    EXPECT_TRUE(answer(404, ""));
    EXPECT_EQ(viewer->pageViews()[0]->image()->name(), DetailImageViewController::kPlaceholderImageName);

    viewer->imageScrollView()->setContentOffset({ui::Screen::main().width(), 0});
    viewer->scrollViewDidEndDecelerating(*viewer->imageScrollView());
    EXPECT_EQ(viewer->counterLabel()->text(), "2/3");
}

TEST_F(ImageViewersTest, TheDetailViewerWithoutAnIndexOpensOnTheFirstAndItsBackDismisses) {
    // No index is passed here, so the viewer has to fall back to the first page.
    auto viewer =
        ui::make<DetailImageViewController>(std::vector<std::string>{"http://img.lumesca.cn/a.jpg"});
    home_->presentViewController(viewer, false);
    driver_->window()->layoutIfNeeded();
    EXPECT_EQ(viewer->counterLabel()->text(), "1/1");
    viewer->backBtnClicked();
    advance(1);
    EXPECT_EQ(home_->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace lumesca
