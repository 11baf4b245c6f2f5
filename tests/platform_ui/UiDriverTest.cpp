#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ViewController.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

// A screen that answers every gesture the driver can make.
class GestureScreen : public ui::ViewController {
  public:
    void viewDidLoad() override {
        card = ui::make<ui::View>(ui::Rect{20, 100, 200, 100});
        card->setTag(5);
        card->setAccessibilityIdentifier("card");
        auto caption = ui::make<ui::Label>(ui::Rect{10, 10, 100, 20});
        caption->setText("作业");
        caption->setAccessibilityIdentifier("caption");
        card->addSubview(caption);
        view()->addSubview(card);

        auto swipe = ui::make<ui::SwipeGestureRecognizer>();
        swipe->setDirection(ui::SwipeDirection::Left);
        swipe->addTarget(nullptr, [this](ui::GestureRecognizer&) { events.push_back("swipe"); });
        card->addGestureRecognizer(swipe);
        auto press = ui::make<ui::LongPressGestureRecognizer>();
        press->addTarget(nullptr, [this](ui::GestureRecognizer& r) {
            events.push_back(r.state() == ui::GestureState::Began ? "press" : "release");
        });
        card->addGestureRecognizer(press);
        auto pinch = ui::make<ui::PinchGestureRecognizer>();
        pinch->addTarget(nullptr, [this](ui::GestureRecognizer& r) {
            if (r.state() == ui::GestureState::Ended) {
                events.push_back("pinch");
            }
        });
        card->addGestureRecognizer(pinch);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(nullptr, [this](ui::GestureRecognizer&) { events.push_back("tap"); });
        card->addGestureRecognizer(tap);
    }
    void motionEnded(ui::MotionType) override { events.push_back("shake"); }

    std::shared_ptr<ui::View> card;
    std::vector<std::string> events;
};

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
