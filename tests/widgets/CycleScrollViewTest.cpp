/*
 * Drives a banner carousel through its picture loads, page timer, swipes and taps, and checks what
 * it shows and what it reports to its delegate. Network answers and the clock are moved by hand: a
 * test sets a list of addresses, answers the held requests, then advances time or swipes. The
 * order matters, because the page timer is not armed until the picture in view has arrived. The
 * carousel has three pages, with the current picture in the middle and its neighbours, wrapped
 * round the list, on either side.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/sdk/ImageCache.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "widgets/CycleScrollView.h"

namespace lumesca {
namespace {

constexpr double kBannerWidth = 320;
constexpr double kBannerHeight = 140;

std::string adPicture(int index) {
    return "http://192.0.2.7/ads/banner_" + std::to_string(index) + ".jpg";
}

std::vector<std::string> adPictures(int count) {
    std::vector<std::string> urls;
    for (int index = 0; index < count; ++index) {
        urls.push_back(adPicture(index));
    }
    return urls;
}

// Keeps the reported indexes in the order they came, so a test can check both how often the
// carousel reported and what.
class BannerListener : public CycleScrollViewDelegate {
  public:
    void cycleScrollView_DidTapImageView(CycleScrollView&, int index) override { taps.push_back(index); }
    void cycleScrollview_ValueChanged(CycleScrollView&, int index) override { changes.push_back(index); }

    std::vector<int> taps;
    std::vector<int> changes;
};

class CycleScrollViewTest : public test::WidgetFixture {
  protected:
    std::shared_ptr<CycleScrollView> makeCarousel() {
        auto carousel = ui::make<CycleScrollView>(ui::Rect{0, 0, kBannerWidth, kBannerHeight});
        // The carousel is given a weak pointer, so the listener is a fixture member and lives as
        // long as the test does.
        carousel->setDelegate(std::weak_ptr<CycleScrollViewDelegate>(listener));
        return carousel;
    }
    // Answers every held picture request, and those their answers start, with a picture.
    void answerAllPictures() {
        // An answer may start the next load, so the number of rounds is not known beforehand; the
        // loop ends when no request is left to answer.
        while (answer(200, pngBytes(4, 2))) {
        }
    }
    // A person swiping one page to the right (+1) or to the left (-1) and letting go.
    static bool swipe(CycleScrollView& carousel, int direction) {
        // The drag covers 192 of the page's 320 points, which is past half-way, so letting go
        // turns the page instead of springing back.
        return carousel.cycleScrollView()->drag({direction * kBannerWidth * 0.6, 0});
    }
    // The arguments are picture indexes in page order. With three pictures and index 0 in view,
    // the expected pages are 2, 0, 1.
    static std::array<std::string, 3> pages(int left, int middle, int right) {
        return {adPicture(left), adPicture(middle), adPicture(right)};
    }

    std::shared_ptr<BannerListener> listener = std::make_shared<BannerListener>();
};

TEST_F(CycleScrollViewTest, ThePicturesBesideTheOneInViewLoadAfterItAndThenTheTimerIsArmed) {
    const auto carousel = makeCarousel();
    carousel->setImageUrlNames_animationDuration(adPictures(3), 2.0);
    EXPECT_EQ(carousel->contentImageUrls(), pages(2, 0, 1));
    ASSERT_EQ(transport->requestCount(), 1u) << "the picture in view first";
    EXPECT_EQ(transport->requests()[0].url, adPicture(0));
    // Until its own picture arrives, a page shows the placeholder image, told apart here by its
    // name.
    EXPECT_EQ(carousel->imageViews()[1]->image()->name(), "app_one");

    // Five times the page interval passes while the first request is still unanswered, so a timer
    // armed too early would show up as a change.
    advance(10);
    EXPECT_TRUE(listener->changes.empty()) << "the timer waits for the picture in view";

    ASSERT_TRUE(answer(200, pngBytes(4, 2)));
    ASSERT_EQ(transport->requestCount(), 2u);
    EXPECT_EQ(transport->requests()[1].url, adPicture(1)) << "then the right page";
    // The right page's load fails on purpose: the left page must still be requested, and the right
    // page must keep its placeholder.
    ASSERT_TRUE(answer(404, "gone"));
    ASSERT_EQ(transport->requestCount(), 3u) << "a failure does not stop the left page's load";
    EXPECT_EQ(transport->requests()[2].url, adPicture(2));
    EXPECT_EQ(carousel->imageViews()[2]->image()->name(), "app_one");
    EXPECT_EQ(carousel->imageViews()[1]->image()->size(), (ui::Size{4, 2}));

    // No time has passed since the middle picture was answered, so 1.9 s is just short of the
    // interval and the next 0.1 s completes it. The two side loads did not push the turn back.
    advance(1.9);
    EXPECT_TRUE(listener->changes.empty());
    advance(0.1);
    EXPECT_EQ(listener->changes, std::vector<int>{1}) << "2 s after the picture in view arrived";
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    EXPECT_DOUBLE_EQ(carousel->cycleScrollView()->contentOffset().x, kBannerWidth) << "middle page in view";
}

TEST_F(CycleScrollViewTest, ManyPicturesTurnEveryTwoSecondsRoundTheList) {
    const auto carousel = makeCarousel();
    carousel->setImageUrlNames_animationDuration(adPictures(3), 2.0);
    answerAllPictures();
    // Four turns starting from index 0 go through 1 and 2, wrap to 0 and reach 1 again. Requests
    // that a turn starts are answered before the clock moves on, since an unanswered picture in
    // view would hold the timer.
    for (const int expected : {1, 2, 0, 1}) {
        advance(2.0);
        answerAllPictures();
        EXPECT_EQ(carousel->currentPageIndex(), expected);
        EXPECT_EQ(carousel->scrollPage()->currentPage(), expected);
    }
    EXPECT_EQ(listener->changes, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(carousel->contentImageUrls(), pages(0, 1, 2));
}

TEST_F(CycleScrollViewTest, SwipesTurnBothWaysWithoutAnEndAndHoldTheTimerMeanwhile) {
    const auto carousel = makeCarousel();
    carousel->setImageUrlNames_animationDuration(adPictures(3), 2.0);
    answerAllPictures();
    struct Case {
        int direction;
        int index;
        std::array<std::string, 3> shown;
    };
    // The steps continue from one another, starting at index 0. Three swipes forward wrap from 2
    // to 0, then two back wrap from 0 to 2 and end at 1, so both ends of the list are crossed.
    for (const auto& step :
         {Case{+1, 1, pages(0, 1, 2)}, Case{+1, 2, pages(1, 2, 0)}, Case{+1, 0, pages(2, 0, 1)},
          Case{-1, 2, pages(1, 2, 0)}, Case{-1, 1, pages(0, 1, 2)}}) {
        ASSERT_TRUE(swipe(*carousel, step.direction));
        answerAllPictures();
        EXPECT_EQ(carousel->currentPageIndex(), step.index);
        EXPECT_EQ(carousel->contentImageUrls(), step.shown);
        EXPECT_EQ(listener->changes.back(), step.index);
    }
    const auto reported = listener->changes.size();
    advance(1.9);
    EXPECT_EQ(listener->changes.size(), reported) << "the timer re-armed for 2 s after the last swipe";

    // Held half-way between two pages: nothing turns.
    carousel->cycleScrollView()->setContentOffset({kBannerWidth * 1.5, 0});
    // An offset of 480 lies between the middle page at 320 and the right page at 640. The index is
    // still the 1 left by the last swipe, and no further change is reported.
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    EXPECT_EQ(listener->changes.size(), reported);
}

// Each picture is read out by its advertisement's title, whichever page it has turned to; a picture whose
// advertisement has none still has a name, so that no tappable picture is silent.
TEST_F(CycleScrollViewTest, EachPictureIsReadOutByItsOwnTitleAsThePagesTurn) {
    const auto carousel = makeCarousel();
    carousel->setPageNames({"教师节快乐", "", "冬日摇一摇"});
    carousel->setImageUrlNames_animationDuration(adPictures(3), 2.0);
    answerAllPictures();
    // Reads the labels from left to right off the image views at the time of the call, so the same
    // helper can be used again after a swipe.
    const auto names = [&carousel] {
        std::array<std::string, 3> spoken;
        for (std::size_t page = 0; page < spoken.size(); ++page) {
            spoken[page] = carousel->imageViews()[page]->accessibilityLabel();
        }
        return spoken;
    };
    // Index 0 is in view, so the pages hold pictures 2, 0 and 1. Picture 1 has an empty title and
    // is read out with the general word for an advertisement.
    EXPECT_EQ(names(), (std::array<std::string, 3>{"冬日摇一摇", "教师节快乐", "广告"}));
    ASSERT_TRUE(swipe(*carousel, +1));
    answerAllPictures();
    EXPECT_EQ(names(), (std::array<std::string, 3>{"教师节快乐", "广告", "冬日摇一摇"}));
    ASSERT_TRUE(swipe(*carousel, +1));
    answerAllPictures();
    EXPECT_EQ(names()[1], "冬日摇一摇");
}

TEST_F(CycleScrollViewTest, ThePageIndicatorIsALightGreyPillCentredAtTheBottom) {
    const auto carousel = makeCarousel();
    carousel->setImageUrlNames_animationDuration(adPictures(3), 2.0);
    const auto& indicator = *carousel->scrollPage();
    // The pill is 48 wide and centred on 160, half of the banner's 320. Its top is at 127 and its
    // height is 8, which leaves 5 points below it; the radius of 4 checked further down is half
    // that height, giving round ends.
    EXPECT_EQ(indicator.frame(), (ui::Rect{160 - 24, kBannerHeight - 13, 48, 8}));
    ASSERT_TRUE(indicator.backgroundColor());
    const ui::Color& shown = *indicator.backgroundColor();
    EXPECT_EQ(shown.red8(), 200);
    EXPECT_EQ(shown.green8(), 200);
    EXPECT_EQ(shown.blue8(), 200);
    EXPECT_DOUBLE_EQ(shown.alphaComponent(), 0.3);
    EXPECT_EQ(indicator.cornerRadius(), 4);
}

TEST_F(CycleScrollViewTest, OnePictureStaysAndNeverTurnsByItself) {
    const auto carousel = makeCarousel();
    carousel->setImageUrlNames_animationDuration(adPictures(3), 2.0);
    answerAllPictures();
    // The longer list comes first so that a page timer is already running when the single picture
    // replaces it.
    carousel->setImageUrlNames_animationDuration(adPictures(1), 2.0);
    answerAllPictures();
    EXPECT_FALSE(carousel->hasPageTimer()) << "the timer of the longer list is gone";
    EXPECT_EQ(carousel->contentImageUrls(), pages(0, 0, 0));
    advance(30);
    EXPECT_TRUE(listener->changes.empty());
    EXPECT_EQ(carousel->scrollPage()->numberOfPages(), 1);

    // A lone picture is its own neighbour on both sides, so a swipe either way still turns and
    // reports a change, but to index 0 again.
    for (const int direction : {+1, -1}) {
        ASSERT_TRUE(swipe(*carousel, direction));
        EXPECT_EQ(carousel->currentPageIndex(), 0);
        EXPECT_EQ(listener->changes.back(), 0);
    }
}

// A screen that hides the dots (the course shop's one-picture carousel) keeps them hidden through every new
// list of pictures the carousel is given.
TEST_F(CycleScrollViewTest, DotsTheScreenHidStayHiddenWhateverTheListOfPictures) {
    const auto carousel = makeCarousel();
    carousel->scrollPage()->setHidden(true);
    // The counts cover one picture, several, none, and one again after none, so a list change in
    // either direction would reveal a carousel that shows the dots by itself.
    for (const int count : {1, 3, 0, 1}) {
        SCOPED_TRACE(testing::Message() << count << " pictures");
        carousel->setImageUrlNames_animationDuration(adPictures(count), 2.0);
        answerAllPictures();
        EXPECT_TRUE(carousel->scrollPage()->isHidden());
    }
}

TEST_F(CycleScrollViewTest, AnEmptyListLoadsNothingAndKeepsTheIndexInsideTheList) {
    const auto carousel = makeCarousel();
    carousel->setImageUrlNames_animationDuration({}, 2.0);
    EXPECT_EQ(transport->requestCount(), 0u);
    EXPECT_FALSE(carousel->hasPageTimer());
    EXPECT_EQ(carousel->scrollPage()->numberOfPages(), 0);
    EXPECT_DOUBLE_EQ(carousel->scrollPage()->frame().width(), 0);

    // Going back from 0 comes first, as that is where an index of -1 could appear. The offset of
    // 320 means that the middle page is in view again.
    for (const int direction : {-1, +1}) {
        swipe(*carousel, direction);
        EXPECT_EQ(carousel->currentPageIndex(), 0) << "never -1";
        EXPECT_DOUBLE_EQ(carousel->cycleScrollView()->contentOffset().x, kBannerWidth);
    }
    const auto tap = std::dynamic_pointer_cast<ui::TapGestureRecognizer>(
        carousel->imageViews()[1]->gestureRecognizers().front());
    ASSERT_TRUE(tap);
    // The recognizer is fired directly, so the tap reaches the carousel's handler and the empty
    // list is what keeps it from being reported.
    tap->simulateTap({10, 10});
    EXPECT_TRUE(listener->taps.empty()) << "no banner to open";
    EXPECT_TRUE(listener->changes.empty());
}

TEST_F(CycleScrollViewTest, ATapReportsThePictureInViewAndAShorterListStartsAtItsFirst) {
    const auto carousel = makeCarousel();
    carousel->setImageUrlNames_animationDuration(adPictures(4), 2.0);
    answerAllPictures();
    // One swipe back from index 0 wraps to 3, the last of four pictures, so a tap must report the
    // list index and not the page's position.
    ASSERT_TRUE(swipe(*carousel, -1));
    answerAllPictures();
    ASSERT_EQ(carousel->currentPageIndex(), 3);
    const auto tap = std::dynamic_pointer_cast<ui::TapGestureRecognizer>(
        carousel->imageViews()[1]->gestureRecognizers().front());
    ASSERT_TRUE(tap);
    tap->simulateTap({10, 10});
    EXPECT_EQ(listener->taps, std::vector<int>{3});

    // Index 0 is in the middle, index 2 wraps to the left and the text that is no URL falls on the
    // right page, whose address is then empty and whose placeholder stays.
    carousel->setImageUrlNames_animationDuration({adPicture(7), "not a url", adPicture(9)}, 2.0);
    EXPECT_EQ(carousel->currentPageIndex(), 0);
    EXPECT_EQ(carousel->contentImageUrls(), (std::array<std::string, 3>{adPicture(9), adPicture(7), ""}))
        << "a text that is no URL keeps its page";
    answerAllPictures();
    EXPECT_EQ(carousel->imageViews()[2]->image()->name(), "app_one");
    // This recognizer was fetched before the list changed. It now reports 0, so the index is
    // looked up when the tap happens and not when the recognizer was made.
    tap->simulateTap({10, 10});
    EXPECT_EQ(listener->taps, (std::vector<int>{3, 0}));
}

TEST_F(CycleScrollViewTest, ACarouselDropsTheDiskCacheAndItsTimerWithIt) {
    auto& cache = sdk::ImageCache::shared();
    // Something must be on disk first, or the later count of 0 would prove nothing.
    cache.store(adPicture(0), picture(2, 2), pngBytes(2, 2));
    ASSERT_EQ(cache.diskCount(), 1u);
    auto carousel = makeCarousel();
    runPending();
    EXPECT_EQ(cache.diskCount(), 0u) << "banners are fetched afresh";

    carousel->setImageUrlNames_animationDuration(adPictures(2), 2.0);
    // Setting the list twice checks that the second call does not leave the first one's timer
    // behind; the pending count at the end would show it.
    carousel->setImageUrlNames_animationDuration(adPictures(2), 2.0);
    answerAllPictures();
    // This is the last owner of the carousel, so it is destroyed here with its timer armed.
    carousel.reset();
    advance(10);
    EXPECT_TRUE(listener->changes.empty());
    EXPECT_EQ(os::RunLoop::main().pendingCount(), 0u) << "no page timer outlives its carousel";
}

}  // namespace
}  // namespace lumesca
