/*
 * Exercises three kinds of class-space view without a server: a column menu, a praise counter with
 * its icon-and-title button, and a swipeable picture viewer. Each test builds a view, drives it by
 * calls or simulated touches, and compares frames, texts or addresses with worked-out values. The
 * menu background and the praise count are read before and after a refresh call, because both hold
 * new data back until told to show it. The viewer runs inside a navigation controller, since a tap
 * must take it off the stack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classspace/PraiseView.h"
#include "classspace/RectViewForMessage.h"
#include "classspace/ShowBigImageView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "support/ScopedConfig.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

class MenuListener : public RectViewForMessageDelegate {
  public:
    void press_index(RectViewForMessage&, int index) override { pressed.push_back(index); }
    std::vector<int> pressed;
};

class ClassSpaceViewsTest : public test::UiFixture {};

TEST_F(ClassSpaceViewsTest, TheMenuLaysOutItsColumnsAndReportsTheColumnATouchEndsIn) {
    // Three entries share 375 points, so a column is 125 wide.
    auto menu = ui::make<RectViewForMessage>(
        ui::Rect{0, 0, 375, 75},
        std::vector<RectViewForMessage::Entry>{
            {"文字", "top_text.png"}, {"图片", "top_picture.png"}, {"声音", "top_voice.png"}},
        true, "menu_bg_pressed.png");
    const auto icon = menu->viewWithTag(RectViewForMessage::kFirstIconTag + 1);
    ASSERT_TRUE(icon);
    // The second icon is centred in its column: 125 + 43.75 = 168.75.
    EXPECT_EQ(icon->frame(), (ui::Rect{125 + (125 - 37.5) / 2, 12.5, 37.5, 37.5}));
    EXPECT_EQ(menu->separatorPositions(), (std::vector<double>{125, 250}));
    const auto background =
        std::dynamic_pointer_cast<ui::ImageView>(menu->viewWithTag(RectViewForMessage::kBackgroundTag));
    ASSERT_TRUE(background);
    EXPECT_FALSE(background->image()) << "the background shows only after a reload";
    menu->reloadMenuImage();
    ASSERT_TRUE(background->image());
    EXPECT_EQ(background->image()->name(), "menu_bg_pressed");

    auto listener = std::make_shared<MenuListener>();
    menu->delegate = listener;
    // Only the end of a touch picks the column: 374 / 125 gives 2, 200 / 125 gives 1. The last
    // touch starts in column 2 and ends at 420, which gives 3, one past the last entry, so a
    // delegate must check the range itself.
    const struct {
        double downX;
        double upX;
    } touches[] = {{374, 374}, {0, 0}, {200, 200}, {300, 420}};
    for (const auto& touch : touches) {
        menu->touchDown({touch.downX, 30});
        menu->touchUp({touch.upX, 30});
    }
    EXPECT_EQ(listener->pressed, (std::vector<int>{2, 0, 1, 3}))
        << "a touch dragged out is passed on unchanged";

    // Separators stand between columns, so a single column has none.
    auto single = ui::make<RectViewForMessage>(
        ui::Rect{0, 0, 100, 75}, std::vector<RectViewForMessage::Entry>{{"文字", "top_text.png"}}, true, "");
    EXPECT_TRUE(single->separatorPositions().empty());
}

TEST_F(ClassSpaceViewsTest, PraiseViewShowsItsCountOnlyAfterARefresh) {
    auto praise = ui::make<PraiseView>(ui::Rect{12, 8, 100, 40});
    EXPECT_EQ(praise->praiseNumLab()->text(), "0");
    praise->setStrPraiseNum(12);
    EXPECT_EQ(praise->strPraiseNum(), "12");
    EXPECT_EQ(praise->praiseNumLab()->text(), "0");
    praise->refreshSize();
    EXPECT_EQ(praise->praiseNumLab()->text(), "12");
    // The refresh keeps the origin but replaces the given 100 by 40 with 60 by 30.
    EXPECT_EQ(praise->frame(), (ui::Rect{12, 8, 60, 30}));

    auto button = ui::make<PraiseAndCommentsButton>(ui::Rect{0, 0, 90, 50});
    button->setTitle("评论");
    button->layoutSubviews();
    EXPECT_EQ(button->imageView()->frame(), (ui::Rect{30, 12, 25, 25}));
    EXPECT_EQ(button->titleLabel()->frame(), (ui::Rect{65, 15, 25, 15}));
}

TEST_F(ClassSpaceViewsTest, TheSwipeViewerStepsWithoutWrappingAndAlwaysJoinsTheSharedFiles) {
    test::ScopedConfig config{{{"servers", {{"terminalGateway", "gw.test"}}}}};
    auto viewer = ui::make<ShowBigImageView>();
    viewer->initWithIndex_withImages(0, {"a_small.jpg", "http://x/b_small.jpg", "c.jpg"});
    auto navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
    test::UiDriver driver(navigation);
    navigation->pushViewController(viewer, false);
    driver.runPending();
    // The shared prefix goes in front of an entry that already has a scheme too, and "_small"
    // becomes "_big".
    EXPECT_EQ(viewer->arrBigImages()[1], "http://gw.test:8080/Tarnwell_share/http://x/b_big.jpg");

    std::vector<std::size_t> shown;
    auto swipe = [&](ui::SwipeDirection direction) {
        viewer->handleSwipe(direction);
        shown.push_back(viewer->nIndex());
    };
    swipe(ui::SwipeDirection::Left);
    swipe(ui::SwipeDirection::Left);
    swipe(ui::SwipeDirection::Left);
    swipe(ui::SwipeDirection::Right);
    // From 0, two left swipes reach 2, the third stays there as the last of three, and the right
    // swipe returns to 1.
    EXPECT_EQ(shown, (std::vector<std::size_t>{1, 2, 2, 1}));
    ASSERT_TRUE(viewer->bigImage()->imageURL());
    EXPECT_EQ(viewer->bigImage()->imageURL()->absoluteString(),
              "http://gw.test:8080/Tarnwell_share/http://x/b_big.jpg");

    ASSERT_TRUE(driver.tap(viewer->bigImage()));
    driver.advance(1);
    EXPECT_NE(navigation->topViewController(), viewer) << "a tap closes the viewer";

    auto misplaced = ui::make<ShowBigImageView>();
    misplaced->initWithIndex_withImages(3, {"a_small.jpg"});
    navigation->pushViewController(misplaced, false);
    driver.runPending();
    EXPECT_FALSE(misplaced->bigImage()->imageURL()) << "a start past the photos shows nothing";
    // Stepping back from an index outside the list must not bring up a photo either.
    misplaced->handleSwipe(ui::SwipeDirection::Right);
    EXPECT_FALSE(misplaced->bigImage()->imageURL());
}

}  // namespace
}  // namespace lumesca
