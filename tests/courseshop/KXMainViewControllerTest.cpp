/*
 * Walks the pager screen through one continuous sequence: its pages and their layout, then the
 * link between the title menu and the slider in both directions, then the two bar buttons. The
 * gateway answers are set before the screen is pushed, so a request made while it loads finds its
 * reply. Each step starts from the state the step before left, so their order matters.
 */
#include <gtest/gtest.h>

#include "CourseShopFixture.h"
#include "courseshop/KXMainViewController.h"
#include "courseshop/KXMyBagMainVC.h"
#include "courseshop/KXTableViewController.h"
#include "courseshop/LastTopicViewController.h"
#include "courseshop/SingleCoachViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

class KXMainViewControllerTest : public test::CourseShopFixture {};

TEST_F(KXMainViewControllerTest, TitlesFollowThePagesAndTheBarOpensSearchAndBag) {
    answer("getComboPager", {{"result", "1"}});
    answer("gettrylist", {{"result", "1"}, {"count", 0}, {"trylist", nlohmann::json::array()}});
    const auto pager = ui::make<KXMainViewController>();
    push(pager);
    EXPECT_EQ(pager->title(), "Kestrelmoor");
    EXPECT_TRUE(std::dynamic_pointer_cast<SingleCoachViewController>(pager->page(0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<LastTopicViewController>(pager->page(1)));
    const auto trial = std::dynamic_pointer_cast<KXTableViewController>(pager->page(2));
    ASSERT_TRUE(trial);
    EXPECT_EQ(trial->tableStyle(), KXTableViewController::kFreeTrialStyle);
    const double width = ui::Screen::main().width();
    EXPECT_EQ(pager->sliderView()->contentSize().width, 3 * width);
    // Page n starts at n screen widths, so the third page begins at 2 * width inside a content 3 *
    // width wide.
    EXPECT_EQ(pager->page(2)->view()->frame().x(), 2 * width);

    const auto& menu = *pager->menuView();
    EXPECT_EQ(menu.selected(), LPPageViewMenu::kLeft);
    ASSERT_TRUE(driver->tap(menu.button(LPPageViewMenu::kRight)));
    driver->advance(1);
    EXPECT_EQ(pager->sliderView()->contentOffset().x, 2 * width);
    EXPECT_EQ(menu.selected(), LPPageViewMenu::kRight);
    EXPECT_TRUE(menu.button(LPPageViewMenu::kRight)->isSelected());
    pager->sliderView()->setContentOffset({0, 0});
    EXPECT_EQ(menu.selected(), LPPageViewMenu::kLeft) << "a page come to rest selects its title";
    // Half a width lies midway between pages 0 and 1, so the menu has to keep the kLeft of the
    // step before.
    pager->sliderView()->setContentOffset({width / 2, 0});
    EXPECT_EQ(menu.selected(), LPPageViewMenu::kLeft) << "a page on its way selects nothing";

    ASSERT_TRUE(driver->tap(pager->searchButton()));
    driver->runPending();
    const auto search = std::dynamic_pointer_cast<KXTableViewController>(top());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->tableStyle(), KXTableViewController::kSearchStyle);
    // Back without animation, so the pager is on top again and its home button can take the next
    // tap.
    navigation->popToViewController(pager, false);
    ASSERT_TRUE(driver->tap(pager->homeButton()));
    driver->runPending();
    EXPECT_TRUE(std::dynamic_pointer_cast<KXMyBagMainVC>(top()));
}

}  // namespace
}  // namespace lumesca
