/*
 * Checks a label that scrolls text too long for its width, with the clock moved by hand so that
 * offsets can be computed exactly. Setting the text starts a round: a rest, then a steady scroll
 * over the text and the gap behind it, then the next round. Short text stays still at its
 * alignment.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "platform/sdk/MarqueeLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"

namespace sdk::test {
namespace {

// Twenty wide characters at 17 points: 340 points of text.
constexpr const char* kLongNews = "每天三次摇红包机会快来参加吧朋友们别错过";

class MarqueeLabelTest : public SdkFixture {
  protected:
    void SetUp() override {
        SdkFixture::SetUp();
        marquee->setTextColor(ui::Color::rgb(243, 210, 70));
        marquee->setLabelSpacing(35);
        marquee->setPauseInterval(1.7);
        marquee->setScrollSpeed(30);
        marquee->setFadeLength(12);
        marquee->setTextAlignment(ui::TextAlignment::Center);
        driver.window()->addSubview(marquee);
    }

    std::shared_ptr<MarqueeLabel> marquee = ui::make<MarqueeLabel>(ui::Rect{0, 0, 100, 20});
    lumesca::test::UiDriver driver;
};

TEST_F(MarqueeLabelTest, TextThatFitsStandsStillWhereItIsAligned) {
    marquee->setText("红包");
    EXPECT_FALSE(marquee->isScrolling());
    advance(10);
    EXPECT_EQ(marquee->scrollOffset(), 0);
    // Two wide characters of 17 points make 34, centred in the label's 100, so the text starts at
    // 33.
    EXPECT_EQ(marquee->textLabel()->frame().x(), (100 - 34) / 2.0);
    EXPECT_TRUE(driver.findByText("红包"));
}

TEST_F(MarqueeLabelTest, LongTextRestsThenScrollsAtItsSpeedAndComesRound) {
    marquee->setText(kLongNews);
    ASSERT_TRUE(marquee->isScrolling());
    struct Moment {
        double at;
        double offset;
    };
    // One round: 1.7 s at rest, then (340 + 35) points at 30 points a second.
    for (const auto& [at, offset] : {Moment{1.0, 0}, Moment{2.7, 30}, Moment{11.7, 300}, Moment{14.0, 369},
                                     Moment{14.3, 0}, Moment{16.9, 30}}) {
        // The times in the table count from the clock's start, so each step advances only by what
        // is left. At 11.7 s the text has moved for 10 s, or 300 points. A round lasts 1.7 + 375 /
        // 30 = 14.2 s, so 14.3 is in the second rest and 16.9 is one second into the second
        // scroll.
        advance(at - (now() - os::ManualClock::kDefaultStart));
        EXPECT_NEAR(marquee->scrollOffset(), offset, 1e-3) << "at " << at << " s";
    }
    EXPECT_NEAR(marquee->textLabel()->frame().x(), -30, 1.5) << "the text on screen follows the clock";
}

TEST_F(MarqueeLabelTest, NewTextOrHoldingStartsOver) {
    marquee->setText(kLongNews);
    // After the rest of 1.7 s, 3.3 s of scrolling remain, about 99 points, so the return to 0
    // below is a real reset.
    advance(5);
    EXPECT_GT(marquee->scrollOffset(), 0);
    marquee->setText(std::string(kLongNews) + "!");
    EXPECT_EQ(marquee->scrollOffset(), 0);
    // Holding stops the scroll even though the text is still too long for the label.
    marquee->setHoldScrolling(true);
    advance(5);
    EXPECT_FALSE(marquee->isScrolling());
    EXPECT_EQ(marquee->scrollOffset(), 0);
    EXPECT_EQ(marquee->fadeLength(), 12);
}

}  // namespace
}  // namespace sdk::test
