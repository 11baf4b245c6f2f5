/*
 * Checks how an image view loads a remote picture and adjusts the picture or its own frame to fit.
 * A load sets the placeholder, sends a request and swaps the picture in when answer() delivers it;
 * local pictures skip the network. An adjusting load also watches for the picture that replaces
 * the placeholder, recognising placeholders by their recorded sizes, and adjusts once. The
 * coordinate picture and its decoder work as a pair to show where a cut was taken.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/img/Bitmap.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr const char* kPhoto = "http://192.0.2.7/classSpace/upload/2016/photo_1.jpg";
constexpr const char* kOtherPhoto = "http://192.0.2.7/classSpace/upload/2016/photo_2.jpg";

// The parsed result is dereferenced unchecked, so the text must be a well-formed address.
net::URL url(const char* text) {
    return *net::URL::withString(text);
}

// A picture whose every pixel tells where it is, so a cut can be located: red and green hold the low
// bytes of x and y, blue their high nibbles.
ui::ImagePtr coordinatePicture(int width, int height) {
    auto bitmap = std::make_shared<img::Bitmap>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // For x = 300 and y = 50, red is 300 - 256 = 44, green is 50 and blue is 1 << 4 = 16.
            // Four high bits per axis keep coordinates unique up to 4095.
            bitmap->set(x, y,
                        {static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>(y & 0xFF),
                         static_cast<std::uint8_t>(((x >> 8) << 4) | (y >> 8)), 255});
        }
    }
    return ui::Image::withBitmap(std::move(bitmap));
}

// Reverses the packing from the first pixel of the cut: red 44 with blue 16 gives x = 44 + 256 =
// 300. It relies on the pixels being copied, because scaling or blending would change the coded
// values.
ui::Point originOfCut(const ui::Image& cut) {
    const img::Pixel first = cut.bitmap()->at(0, 0);
    return {static_cast<double>(first.r | ((first.b >> 4) << 8)),
            static_cast<double>(first.g | ((first.b & 0xF) << 8))};
}

using RemoteImageViewTest = test::WidgetFixture;

TEST_F(RemoteImageViewTest, APictureShowsThePlaceholderUntilItArrivesAndKeepsItWhenItFails) {
    auto view = ui::make<RemoteImageView>(ui::Rect{0, 0, 80, 80});
    const auto placeholder = ui::Image::named("avatar_default");
    view->setImageForAllSDK_withDefaultImage(url(kPhoto), placeholder);
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_EQ(transport->requestCount(), 1u);
    EXPECT_EQ(transport->requests()[0].url, kPhoto);
    ASSERT_TRUE(answer(200, pngBytes(8, 6)));
    EXPECT_EQ(view->image()->size(), (ui::Size{8, 6}));
    EXPECT_EQ(view->imageURL(), url(kPhoto));

    view->setImageForAllSDK_withDefaultImage(url(kOtherPhoto), placeholder);
    // A failed answer leaves the placeholder of the second load, and the picture from the first
    // load does not come back.
    ASSERT_TRUE(answer(404, "missing"));
    EXPECT_EQ(view->image(), placeholder);

    view->setImageForAllSDK(std::nullopt);
    EXPECT_EQ(view->image()->name(), "default_image");
    EXPECT_EQ(transport->requestCount(), 2u) << "no address, no request";
}

TEST_F(RemoteImageViewTest, ALateAnswerForAnEarlierAddressIsIgnored) {
    auto view = ui::make<RemoteImageView>(ui::Rect{0, 0, 80, 80});
    view->setImageForAllSDK_withDefaultImage(url(kPhoto), nullptr);
    view->setImageForAllSDK_withDefaultImage(url(kOtherPhoto), nullptr);
    // Setting a new address drops the pending request, so the one answer below can only belong to
    // the second address.
    ASSERT_EQ(transport->heldCount(), 1u) << "the first request was given up";
    EXPECT_EQ(transport->requests().back().url, kOtherPhoto);
    ASSERT_TRUE(answer(200, pngBytes(5, 5)));
    EXPECT_EQ(view->image()->size(), (ui::Size{5, 5}));
}

TEST_F(RemoteImageViewTest, ACutPictureKeepsTheViewsProportionsCentredOnItsPixels) {
    struct Case {
        ui::Size view;
        ui::Size picture;
        ui::Rect cut;
    };
    // The cut is the largest centred part with the view's proportions. For a 2:1 view, 400 x 300
    // gives 400 x 200 from y = (300 - 200) / 2 = 50, and 300 x 100 gives 200 x 100 from x = 50. A
    // picture of 80 x 200 is narrower than its square view but taller, and is still cut, to 80 x
    // 80 from y = 60.
    for (const auto& fit :
         {Case{{100, 50}, {400, 300}, {0, 50, 400, 200}}, Case{{100, 50}, {300, 100}, {50, 0, 200, 100}},
          Case{{100, 100}, {80, 200}, {0, 60, 80, 80}}}) {
        auto view = ui::make<RemoteImageView>(ui::Rect{{10, 20}, fit.view});
        view->setImageForAllSDKWithLocalImage_withDefaultImage_WithAdjustType(
            coordinatePicture(static_cast<int>(fit.picture.width), static_cast<int>(fit.picture.height)),
            nullptr, false);
        SCOPED_TRACE(ui::toString(fit.cut));
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->size(), fit.cut.size);
        EXPECT_EQ(originOfCut(*view->image()), fit.cut.origin);
        EXPECT_EQ(view->frame(), (ui::Rect{{10, 20}, fit.view})) << "the view keeps its frame";
        // The adjustment is done, so the view no longer watches for another picture.
        EXPECT_FALSE(view->m_isAddedObserver());
    }
}

TEST_F(RemoteImageViewTest, ASmallPictureShrinksTheCroppingViewRoundItsCentreAndAFittingViewKeepsItsTop) {
    auto cropping = ui::make<RemoteImageView>(ui::Rect{10, 20, 100, 100});
    const auto small = picture(60, 40);
    cropping->setImageForAllSDKWithLocalImage_withDefaultImage_WithAdjustType(small, nullptr, false);
    // Smaller than the view both ways, the picture is not cut. The view's centre (60, 70) stays,
    // which gives x = 60 - 30 = 30 and y = 70 - 20 = 50.
    EXPECT_EQ(cropping->frame(), (ui::Rect{30, 50, 60, 40}));
    EXPECT_EQ(cropping->image(), small) << "not cut";
    EXPECT_FALSE(cropping->cropType());

    auto fitting = ui::make<RemoteImageView>(ui::Rect{10, 20, 200, 100});
    const auto large = picture(400, 400);
    fitting->setImageForAllSDKWithLocalImage_withDefaultImage_WithAdjustType(large, nullptr, true);
    // The picture is scaled by 100 / 400 to 100 x 100. The view is centred across its old width,
    // 10 + (200 - 100) / 2 = 60, but its top stays at 20.
    EXPECT_EQ(fitting->frame(), (ui::Rect{60, 20, 100, 100}));
    EXPECT_EQ(fitting->image(), large);
    EXPECT_TRUE(fitting->cropType());
}

TEST_F(RemoteImageViewTest, AnAdjustingLoadWaitsPastPicturesThatAreMultiplesOfThePlaceholder) {
    auto view = ui::make<RemoteImageView>(ui::Rect{0, 0, 100, 100});
    // The placeholder's size is recorded with the load. Setting the placeholder must not count as
    // the arrival of the picture, or the one adjustment would be spent on it.
    view->setImageForAllSDK_withDefaultImage_WithAdjustType(url(kPhoto), picture(30, 20), true);
    EXPECT_EQ(view->m_arrDefalutSize(), std::vector<ui::Size>{(ui::Size{30, 20})});
    EXPECT_TRUE(view->m_isAddedObserver()) << "the placeholder is not adjusted to";

    ASSERT_TRUE(answer(200, pngBytes(90, 60)));  // three times the placeholder
    EXPECT_EQ(view->image()->size(), (ui::Size{90, 60}));
    EXPECT_EQ(view->frame(), (ui::Rect{0, 0, 100, 100})) << "taken for a placeholder: not fitted";
    EXPECT_TRUE(view->m_isAddedObserver());

    // The size 400 x 200 is no small multiple of 30 x 20, so it counts as the real picture. The
    // view shrinks to 100 x 50 and stops watching, which is why the next picture leaves the frame
    // alone.
    view->setImage(picture(400, 200));
    EXPECT_EQ(view->frame(), (ui::Rect{0, 0, 100, 50}));
    EXPECT_FALSE(view->m_isAddedObserver());
    view->setImage(picture(10, 10));
    EXPECT_EQ(view->frame(), (ui::Rect{0, 0, 100, 50})) << "one adjustment per load";
}

TEST_F(RemoteImageViewTest, WithoutADefaultImageTheFirstPictureIsAdjusted) {
    auto view = ui::make<RemoteImageView>(ui::Rect{0, 0, 100, 100});
    view->setImageForAllSDK_withDefaultImage_WithAdjustType(url(kPhoto), nullptr, false);
    // A missing default image is recorded as 0 x 0, and the arriving 50 x 20 picture does not
    // match that. It is adjusted to at once, round the centre (50, 50): x = 50 - 25 = 25 and y =
    // 50 - 10 = 40.
    EXPECT_EQ(view->m_arrDefalutSize(), std::vector<ui::Size>{(ui::Size{0, 0})});
    ASSERT_TRUE(answer(200, pngBytes(50, 20)));
    EXPECT_EQ(view->frame(), (ui::Rect{25, 40, 50, 20}));
}

TEST_F(RemoteImageViewTest, PlaceholderSizesAreWholePointsKeptOnceAndMatchUpToThreeTimes) {
    auto view = ui::make<RemoteImageView>();
    // Fractions are cut off, so 20.7 x 10.2 becomes 20 x 10 and the next call adds nothing new.
    view->insertDefaultImageSize({20.7, 10.2});
    view->insertDefaultImageSize({20, 10});
    view->insertDefaultImageSize({16, 16});
    EXPECT_EQ(view->m_arrDefalutSize(), (std::vector<ui::Size>{{20, 10}, {16, 16}}));

    struct Case {
        ui::Size picture;
        bool placeholder;
    };
    // Both sides must be the same multiple, from one to three, of one recorded size. After its
    // fractions are dropped, 40.9 x 20.5 is twice 20 x 10. Four times is too much, 40 x 10 doubles
    // one side alone, and 32 x 48 is twice 16 one way and three times the other.
    for (const auto& check :
         {Case{{20, 10}, true}, Case{{40.9, 20.5}, true}, Case{{60, 30}, true}, Case{{80, 40}, false},
          Case{{40, 10}, false}, Case{{48, 48}, true}, Case{{32, 48}, false}}) {
        EXPECT_EQ(view->chenckReturnForDefaultImg(check.picture), check.placeholder)
            << check.picture.width << " x " << check.picture.height;
    }
}

TEST_F(RemoteImageViewTest, FittingShrinksKeepingProportionsAndNeverEnlarges) {
    struct Case {
        ui::Size box;
        ui::Size picture;
        ui::Size fitted;
    };
    // The scale is the smaller of the two side ratios and at most 1. For 400 x 100 in a 100 x 200
    // box the ratios are 0.25 and 2, so 0.25 gives 100 x 25, while 50 x 40 already fits and keeps
    // its size.
    for (const auto& fit :
         {Case{{200, 100}, {50, 40}, {50, 40}}, Case{{200, 100}, {400, 400}, {100, 100}},
          Case{{100, 200}, {400, 100}, {100, 25}}, Case{{100, 100}, {300, 150}, {100, 50}}}) {
        EXPECT_EQ(
            RemoteImageView::imageConstrainedToSize_withImage(
                fit.box, picture(static_cast<int>(fit.picture.width), static_cast<int>(fit.picture.height))),
            fit.fitted);
    }
    // Without a picture there is nothing to scale, and the result is an empty size rather than the
    // box.
    EXPECT_EQ(RemoteImageView::imageConstrainedToSize_withImage({100, 100}, nullptr), (ui::Size{}));
}

}  // namespace
}  // namespace lumesca
