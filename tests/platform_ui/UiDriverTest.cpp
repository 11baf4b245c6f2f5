#include <gtest/gtest.h>

#include "GestureScreen.h"
#include "platform/ui/ProgressHUD.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

using lumesca::test::GestureScreen;
using UiDriverTest = lumesca::test::UiFixture;

TEST_F(UiDriverTest, FindsViewsByTextTagClassAndPath) {
    auto screen = ui::make<GestureScreen>();
    lumesca::test::UiDriver driver(screen);
    EXPECT_EQ(driver.findByTag(5), screen->card);
    EXPECT_EQ(driver.findByPath("card/caption"), driver.findByText("作业"));
    EXPECT_EQ(driver.findByPath("caption/card"), nullptr);
    EXPECT_EQ(driver.findByClassName("Label"), driver.findByText("作业"));
    EXPECT_EQ(driver.find<ui::Label>(), driver.findByText("作业"));
    screen->card->setHidden(true);
    EXPECT_EQ(driver.findByText("作业"), nullptr);
}

TEST_F(UiDriverTest, MakesEachGestureAPersonCanMake) {
    auto screen = ui::make<GestureScreen>();
    lumesca::test::UiDriver driver(screen);
    const auto caption = driver.findByText("作业");
    EXPECT_TRUE(driver.tap(caption));  // a label passes the tap to the card's recognizer
    EXPECT_FALSE(driver.swipe(screen->card, ui::SwipeDirection::Right));
    EXPECT_TRUE(driver.swipe(screen->card, ui::SwipeDirection::Left));
    EXPECT_TRUE(driver.longPress(screen->card, 1.0));
    EXPECT_TRUE(driver.pinch(screen->card, 2));
    driver.shake();
    EXPECT_EQ(screen->events,
              (std::vector<std::string>{"tap", "swipe", "press", "release", "pinch", "shake"}));
}

TEST_F(UiDriverTest, NothingReachesViewsUnderAHud) {
    auto screen = ui::make<GestureScreen>();
    lumesca::test::UiDriver driver(screen);
    ui::ProgressHUD::showAddedTo(screen->view(), false);
    EXPECT_FALSE(driver.tap(screen->card));
    EXPECT_FALSE(driver.swipe(screen->card, ui::SwipeDirection::Left));
    EXPECT_TRUE(screen->events.empty());
    EXPECT_NE(driver.dump().find("ProgressHUD"), std::string::npos);
}

}  // namespace
