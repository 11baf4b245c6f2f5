/*
 * Checks a page-load progress line on a manual clock: its growth while loading, its fill and
 * delayed removal on finishing, and its release in mid-load. Time moves only when a test advances
 * it, so each expected length follows from a number of ticks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"
#include "support/UiFixture.h"
#include "widgets/WYWebProgressLayer.h"

namespace lumesca {
namespace {

class WYWebProgressLayerTest : public test::UiFixture {
  protected:
    void tick(int count) {
        for (int i = 0; i < count; ++i) {
            advance(WYWebProgressLayer::kTickInterval);
        }
    }

    // The layer starts outside the bar; tests that need a superview add it themselves.
    std::shared_ptr<ui::View> bar = ui::make<ui::View>(ui::Rect{0, 0, 375, 64});
    std::shared_ptr<WYWebProgressLayer> layer = ui::make<WYWebProgressLayer>(ui::Rect{0, 61, 375, 3});
};

TEST_F(WYWebProgressLayerTest, UnstartedItStaysEmptyAndStartedItGrowsFastThenCrawls) {
    bar->addSubview(layer);
    EXPECT_EQ(layer->lineWidth(), 3);
    EXPECT_EQ(layer->strokeColor(), ui::Color::blue());
    advance(10);
    EXPECT_EQ(layer->strokeEnd(), 0) << "the timer waits for the load";

    layer->startLoad();
    tick(40);
    // Each tick adds 0.01, and the tolerance absorbs the rounding of repeated additions.
    EXPECT_NEAR(layer->strokeEnd(), 0.40, 1e-9);
    tick(40);
    EXPECT_NEAR(layer->strokeEnd(), 0.80, 1e-9);
    EXPECT_DOUBLE_EQ(layer->plusWidth(), WYWebProgressLayer::kSlowGrowth) << "passed 0.8 at the 80th tick";
    tick(100);
    // The remaining 0.2 over 100 ticks means 0.002 a tick, a fifth of the first speed.
    EXPECT_NEAR(layer->strokeEnd(), 1.0, 1e-9) << "full about 100 ticks later";
    tick(50);
    EXPECT_GT(layer->strokeEnd(), 1.0) << "it keeps growing past the end while loading";
}

TEST_F(WYWebProgressLayerTest, FinishingFillsTheBarAndRemovesItAQuarterSecondLater) {
    bar->addSubview(layer);
    layer->startLoad();
    tick(10);
    layer->finishedLoad();
    EXPECT_EQ(layer->strokeEnd(), 1);
    EXPECT_FALSE(layer->hasTimer());
    const img::Bitmap drawn = ui::render(*bar);
    EXPECT_EQ(drawn.at(374, 63), (img::Pixel{0, 0, 255, 255})) << "the line runs the full width";
    // The 3-point line is centred on y = 64 and covers 62.5 upwards to the bar's end, so row 63 is
    // painted and row 61 stays clear.
    EXPECT_EQ(drawn.at(10, 61).a, 0) << "the line is centred on the bottom edge: its upper half shows";

    advance(WYWebProgressLayer::kRemovalDelay - 0.01);
    EXPECT_EQ(layer->superview(), bar);
    advance(0.01);
    EXPECT_EQ(layer->superview(), nullptr);
    EXPECT_TRUE(layer->isHidden());
    tick(10);
    EXPECT_EQ(layer->strokeEnd(), 1) << "no timer runs after the fill";
}

TEST_F(WYWebProgressLayerTest, ALayerFreedEarlyStopsItsTimer) {
    layer->startLoad();
    std::weak_ptr<WYWebProgressLayer> weak = layer;
    layer.reset();
    // The fixture held the sole owning pointer, so expiry here proves that the running timer does
    // not keep the layer alive.
    EXPECT_TRUE(weak.expired());
    tick(5);
    EXPECT_EQ(runPending(), 0u) << "nothing left on the loop";
}

}  // namespace
}  // namespace lumesca
