/*
 * Checks how the main view moves aside for the side menu and comes back, by drag, by tap and by
 * direct call. The state is read from the main view's transform, the tagged cover over it,
 * isMenuShown and whether the recognisers are enabled. Both recognisers are off while the menu is
 * hidden, so showMenu comes before a drag or tap that should count. The simulatePan calls feed the
 * recogniser exact translations, while driver.drag and driver.tap act on a view as a finger does.
 * Resting states are read after advance has let the animation run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MainTabBarFixture.h"
#include "frame/SideslipView.h"
#include "frame/SideslipViewController.h"
#include "frame/XTNavigationController.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Screen.h"

namespace lumesca::test {
namespace {

// The shown menu's offset is 0.6 of this width, 225 points, so the value must match the screen the
// fixture provides.
constexpr double kDragScreenWidth = 375;

class SideslipViewControllerDragTest : public MainTabBarFixture {
  protected:
    void SetUp() override {
        MainTabBarFixture::SetUp();
        storeLogin("1");
        container = showSideslipContainer().container;
        main = container->mainControl()->view();
    }

    // Call it with the main view in place, since onShowLeftView puts a displaced one back. A
    // failed ASSERT here leaves only this helper; the calling test still runs on.
    void showMenu() {
        container->onShowLeftView();
        advance(1.0);
        ASSERT_TRUE(container->isMenuShown());
    }
    // Looked up anew at each call because the cover comes and goes with the menu; null means that
    // none lies on the main view.
    std::shared_ptr<ui::View> cover() const {
        return main->viewWithTag(SideslipViewController::kMainViewCoverTag);
    }
    // The main view's scale for its offset: full size in place, the shown menu's scale at the shown offset.
    static double scaleAt(double offset) { return 1 - offset * 0.15 / (0.6 * kDragScreenWidth); }

    std::shared_ptr<SideslipViewController> container;
    std::shared_ptr<ui::View> main;
};

TEST_F(SideslipViewControllerDragTest, WhileTheMenuIsHiddenTheMainViewTakesNoDragOrTap) {
    EXPECT_FALSE(driver.drag(main, ui::SwipeDirection::Right));
    EXPECT_FALSE(container->sideslipTapGes()->simulateTap({100, 100}));
    EXPECT_TRUE(main->transform().isIdentity());
    EXPECT_FALSE(container->isMenuShown());

    // Showing the menu enables the drag, so the second half proves that hiding it disables the
    // drag again.
    showMenu();
    container->showMainView();
    advance(1.0);
    EXPECT_FALSE(driver.drag(main, ui::SwipeDirection::Right)) << "hidden again: the drag is off again";
    EXPECT_FALSE(container->isMenuShown());
}

TEST_F(SideslipViewControllerDragTest, TheMainViewFollowsTheFingerAndSettlesOnTheNearerSide) {
    showMenu();
    const auto& pan = container->pan();
    const double shownOffset = 0.6 * kDragScreenWidth;
    // The view follows the finger from where the drag was recognised.
    pan->simulatePanBegan({100, 300}, {-10, 0});
    // The translation at which the drag begins is the baseline: -10 moves nothing, and -50 then
    // moves the view by -40, from 225 to 185.
    EXPECT_DOUBLE_EQ(main->transform().tx, shownOffset);
    pan->simulatePanMoved({-50, 0});
    EXPECT_DOUBLE_EQ(main->transform().tx, shownOffset - 40);
    EXPECT_DOUBLE_EQ(main->transform().a, scaleAt(shownOffset - 40));
    EXPECT_DOUBLE_EQ(main->transform().d, scaleAt(shownOffset - 40));
    EXPECT_DOUBLE_EQ(container->leftView()->alpha(), 1.0);
    // The two scales add up to 1.85, so the menu grows as the main view shrinks: at offset 185
    // they are about 0.973 and 0.877.
    EXPECT_DOUBLE_EQ(container->leftView()->transform().a, 1.85 - scaleAt(shownOffset - 40));
    // Let go with the main view's left edge still past the middle: the menu stays.
    pan->simulatePanEnded();
    advance(1.0);
    EXPECT_TRUE(container->isMenuShown());
    EXPECT_DOUBLE_EQ(main->transform().tx, shownOffset);
    EXPECT_DOUBLE_EQ(main->transform().a, SideslipViewController::kMenuShownScale);
    EXPECT_TRUE(cover());

    // Back and forth: the view never goes past its place nor past the shown menu.
    pan->simulatePanBegan({100, 300}, {30, 0});
    EXPECT_DOUBLE_EQ(main->transform().tx, shownOffset);
    // From the baseline of 30 this is a move of -530, which would put the view at -305, so it
    // stops at 0. The step to -480 then adds 20 to the clamped 0. Counted from the drag's start it
    // would still be at -285 and would not move.
    pan->simulatePanMoved({-500, 0});
    EXPECT_DOUBLE_EQ(main->transform().tx, 0);
    EXPECT_DOUBLE_EQ(main->transform().a, 1.0);
    pan->simulatePanMoved({-480, 0});
    EXPECT_DOUBLE_EQ(main->transform().tx, 20) << "turning back, the view follows from its clamp";
    EXPECT_DOUBLE_EQ(main->transform().a, scaleAt(20));
    // Let go at 20, the view is far nearer to 0 than to 225, so the menu hides.
    pan->simulatePanEnded();
    advance(1.0);
    EXPECT_FALSE(container->isMenuShown());
    EXPECT_FALSE(cover());
}

TEST_F(SideslipViewControllerDragTest, ADragTheSystemTakesSettlesAsOneLetGo) {
    showMenu();
    const auto& pan = container->pan();
    pan->simulatePanBegan({100, 300}, {-10, 0});
    // The move of -190 leaves the view at 35, on the hidden side but short of its place, so only
    // settling can bring it to 0.
    pan->simulatePanMoved({-200, 0});
    ASSERT_GT(main->transform().tx, 0);
    pan->simulatePanCancelled();
    advance(1.0);
    EXPECT_FALSE(container->isMenuShown());
    EXPECT_TRUE(main->transform().isIdentity()) << "the main view is back in place, not half way";
    EXPECT_FALSE(cover());
}

TEST_F(SideslipViewControllerDragTest, AFingerDraggingTheShownMenuAwayHidesIt) {
    showMenu();
    ASSERT_TRUE(driver.drag(cover(), ui::SwipeDirection::Left));
    // Read before advance: the transform must already be the final one when the drag returns,
    // while the cover is checked only after the animation.
    EXPECT_TRUE(main->transform().isIdentity());
    advance(1.0);
    EXPECT_FALSE(container->isMenuShown());
    EXPECT_FALSE(cover());
    EXPECT_DOUBLE_EQ(container->leftView()->alpha(), SideslipViewController::kMenuHiddenAlpha);
    EXPECT_FALSE(container->pan()->isEnabled());

    // The main view shows only in part beside the menu: a finger tapping that part hides the menu too.
    showMenu();
    ASSERT_TRUE(driver.tap(cover()));
    advance(1.0);
    EXPECT_FALSE(container->isMenuShown());
}

TEST_F(SideslipViewControllerDragTest, ADragBeginsUnlessItGoesLeftOrNowhereWithTheMainViewInPlace) {
    // The deciding pair is a view in place with no movement to the right: -5 and 0 are refused
    // there, yet both begin once the view is displaced.
    const struct {
        const char* name;
        bool menuShown;
        double translation;
        bool begins;
    } cases[] = {
        {"in place, right", false, 5, true},    {"in place, left", false, -5, false},
        {"in place, nowhere", false, 0, false}, {"shown, left", true, -5, true},
        {"shown, nowhere", true, 0, true},
    };
    for (const auto& drag : cases) {
        SCOPED_TRACE(drag.name);
        // The transform is set directly, without showing the menu, so the answer has to follow
        // from where the main view stands.
        main->setTransform(drag.menuShown
                               ? ui::AffineTransform::scale(0.85, 0.85)
                                     .concat(ui::AffineTransform::translation(0.6 * kDragScreenWidth, 0))
                               : ui::AffineTransform::identity());
        container->pan()->setTranslation({drag.translation, 0});
        EXPECT_EQ(container->gestureRecognizerShouldBegin(*container->pan()), drag.begins);
    }
    EXPECT_TRUE(container->gestureRecognizerShouldBegin(*container->sideslipTapGes())) << "not a drag";
}

TEST_F(SideslipViewControllerDragTest, ATapOnTheShownMenusMainViewPutsItBackInPlace) {
    showMenu();
    ASSERT_TRUE(container->sideslipTapGes()->simulateTap({100, 100}));
    EXPECT_TRUE(main->transform().isIdentity());
    // A leftover scale or offset would show up here as a frame that differs from the screen's.
    EXPECT_EQ(main->frame(), ui::Screen::main().bounds());
    EXPECT_DOUBLE_EQ(container->leftView()->transform().a, SideslipViewController::kMenuHiddenScale);
    advance(1.0);
    EXPECT_FALSE(cover()) << "nothing is left over the main view to swallow the next tap";
    EXPECT_FALSE(container->sideslipTapGes()->isEnabled());
}

TEST_F(SideslipViewControllerDragTest, TheRightSideShrinksTheMainViewLeftAndHidingPutsItBack) {
    container->showRighView();
    EXPECT_DOUBLE_EQ(main->transform().a, SideslipViewController::kRightSideScale);
    // Only the horizontal centre moves; vertically the view stays in the middle of a screen 667
    // points high.
    EXPECT_EQ(main->center(), (ui::Point{SideslipViewController::kRightSideCenterX, 667.0 / 2}));
    EXPECT_TRUE(container->isMenuShown()) << "the main view is out of place";

    // With the main view out of place this call puts it back instead of opening the left menu.
    container->onShowLeftView();
    advance(1.0);
    EXPECT_EQ(main->frame(), ui::Screen::main().bounds());
    EXPECT_FALSE(container->isMenuShown());

    // From the place just restored, this call does open the left menu, cover included, so the
    // right side has left nothing behind that prevents it.
    container->sidesLipshowLeftView();
    advance(1.0);
    EXPECT_TRUE(container->isMenuShown());
    EXPECT_TRUE(cover());
}

}  // namespace
}  // namespace lumesca::test
