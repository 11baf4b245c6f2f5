/*
 * Checks the small picture views: which of the given values start a download, what shows meanwhile
 * and after a failure, and how frames, round corners and taps follow. Requests are held by the
 * test transport until a test answers them, so the image shown at once and the one shown after the
 * answer can be looked at separately. The packet picture also depends on the process-wide random
 * source, which its own fixture puts back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/os/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/ViewController.h"
#include "support/UiDriver.h"
#include "widgets/AutoSelectDefaultImageView.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/HeadIcon.h"
#include "widgets/ImageViewBtn.h"
#include "widgets/RemoteImageView.h"
#include "widgets/RemoteImageViewEx.h"

namespace lumesca {
namespace {

constexpr const char* kAvatarPng = "http://192.0.2.7/Tarnwell_share/head/1034_77.png";

// Counts the taps of two kinds of view separately, so a report to the wrong delegate method would
// not go unseen.
class HeadClicks : public ClassIconImageViewDelegate, public RemoteImageViewExDelegate {
  public:
    void headBeClicked() override { ++heads; }
    void imageExViewDidOk(RemoteImageViewEx&) override { ++pictures; }
    int heads = 0;
    int pictures = 0;
};

using IconViewsTest = test::WidgetFixture;

TEST_F(IconViewsTest, TheClassIconLoadsOnlyAddressesOfPicturesAndShowsTheDefaultOtherwise) {
    struct Case {
        IconPicture picture;
        bool requests;
        std::string shows;  // the name of the image shown at once; "" for none
    };
    // The second address is well formed but does not end in a picture's file name, so it is not
    // requested. An image given directly wins over the default, and an empty value shows nothing
    // at all, not even the default.
    const std::vector<Case> cases{
        {*net::URL::withString(kAvatarPng), true, "class_default"},
        {*net::URL::withString("http://192.0.2.7/getHead?id=77"), false, "class_default"},
        // Text given where an address is expected is read as one, and tested the same way.
        {std::string("http://192.0.2.7/head/1034_78.jpg"), true, "class_default"},
        {std::string("not an address"), false, "class_default"},
        {ui::Image::named("group_icon"), false, "group_icon"},
        {std::monostate{}, false, ""},
    };
    for (const auto& given : cases) {
        auto icon = ui::make<ClassIconImageView>(ui::Rect{0, 0, 50, 50});
        // The transport's count grows over all cases, so each case compares it with the count from
        // just before.
        const auto before = transport->requestCount();
        icon->setNewImage_withDefaultImg(given.picture, "class_default");
        SCOPED_TRACE(given.shows + (given.requests ? " loading" : ""));
        EXPECT_EQ(transport->requestCount() - before, given.requests ? 1u : 0u);
        const auto& shown = icon->classIconView()->image();
        EXPECT_EQ(shown ? shown->name() : "", given.shows);
        EXPECT_EQ(icon->image()->name(), ClassIconImageView::kRingImageName);
        // The inset is 3 on every side, so 50 becomes 44, and a radius of 22 makes the picture a
        // circle inside the ring.
        EXPECT_EQ(icon->classIconView()->frame(), (ui::Rect{3, 3, 44, 44}));
        EXPECT_EQ(icon->classIconView()->cornerRadius(), 22);
        EXPECT_TRUE(icon->classIconView()->clipsToBounds());
    }
}

TEST_F(IconViewsTest, TheInsetIconLoadsAnyAddressAndShowsTheDefaultMeanwhileAndOnFailure) {
    auto icon = ui::make<ClassIconImageView>(ui::Rect{0, 0, 40, 40});
    // The same kind of address that the other method passes over is loaded here. An inset of 1
    // leaves 38 of the 40 points, and the radius is half of that.
    icon->setNewImage_WithSpeWith_withDefaultImg(std::string("http://192.0.2.7/getHead?id=77"), 1,
                                                 "avatar_default");
    EXPECT_EQ(icon->classIconView()->frame(), (ui::Rect{1, 1, 38, 38}));
    EXPECT_EQ(icon->classIconView()->cornerRadius(), 19);
    EXPECT_EQ(icon->classIconView()->image()->name(), "avatar_default");
    ASSERT_EQ(transport->requestCount(), 1u) << "no picture-name test here";
    ASSERT_TRUE(answer(500, "error"));
    EXPECT_EQ(icon->classIconView()->image()->name(), "avatar_default");

    // An inset of 0 fills the whole icon. Text that is no address shows the newly given default
    // and starts no request.
    icon->setNewImage_WithSpeWith_withDefaultImg(std::string("bad address"), 0, "avatar_alert");
    EXPECT_EQ(icon->classIconView()->frame(), (ui::Rect{0, 0, 40, 40}));
    EXPECT_EQ(icon->classIconView()->image()->name(), "avatar_alert");
    EXPECT_EQ(transport->requestCount(), 1u);
}

TEST_F(IconViewsTest, APictureGivenDirectlyIsNotReplacedByAnEarlierLoadLandingLater) {
    auto icon = ui::make<ClassIconImageView>(ui::Rect{0, 0, 40, 40});
    icon->setNewImage_WithSpeWith_withDefaultImg(*net::URL::withString(kAvatarPng), 1, "avatar_default");
    const auto local = picture(4, 4);
    icon->setNewImage_WithSpeWith_withDefaultImg(local, 1, "avatar_default");
    // The result is not checked, because the test holds whether the earlier load is still waiting
    // or was given up. What counts is that the picture given last remains, compared by pointer.
    answer(200, pngBytes(9, 9));
    EXPECT_EQ(icon->classIconView()->image(), local);
}

TEST_F(IconViewsTest, TheRingCanBeReplacedAndTheClassImageLeavesRingAndCornersAlone) {
    auto icon = ui::make<ClassIconImageView>(ui::Rect{0, 0, 60, 60});
    // An inset of 5 leaves 50 of the 60 points and a radius of 25. The call after it changes the
    // inner picture alone, so ring and radius must still have these values.
    icon->setImage_WithSpeWith(ui::Image::named("album_no_cover"), 5);
    EXPECT_EQ(icon->image()->name(), "album_no_cover");
    EXPECT_EQ(icon->classIconView()->frame(), (ui::Rect{5, 5, 50, 50}));
    EXPECT_EQ(icon->classIconView()->cornerRadius(), 25);

    icon->setClassImage_withDefaultImg(ui::Image::named("class_icon"), std::nullopt);
    EXPECT_EQ(icon->image()->name(), "album_no_cover");
    EXPECT_EQ(icon->classIconView()->cornerRadius(), 25);
    EXPECT_EQ(icon->classIconView()->image()->name(), "class_icon");
}

TEST_F(IconViewsTest, TheIconReportsTapsOnlyOnceAScreenLetsThemIn) {
    auto root = ui::make<ui::ViewController>();
    test::UiDriver driver(root);
    auto icon = ui::make<ClassIconImageView>(ui::Rect{20, 100, 40, 40});
    root->view()->addSubview(icon);
    auto clicks = std::make_shared<HeadClicks>();
    icon->setM_headClkDelegate(clicks);

    EXPECT_FALSE(driver.tap(icon->classIconBtn())) << "an image view takes no touches by default";
    // The button inside the icon can be pressed only if the icon itself lets touches through, so
    // switching interaction on for the icon is enough.
    icon->setUserInteractionEnabled(true);
    EXPECT_TRUE(driver.tap(icon->classIconBtn()));
    EXPECT_EQ(clicks->heads, 1);
    EXPECT_EQ(icon->classIconBtn()->frame(), (ui::Rect{3, 3, 34, 34}));
}

TEST_F(IconViewsTest, TheHeadIconZoomsRoundItsCentreAndStaysRound) {
    auto head = ui::make<HeadIcon>(ui::Rect{100, 200, 30, 30});
    const ui::Point centre = head->center();
    EXPECT_EQ(head->borderColor(), ui::Color::white());
    head->setIsZoomIn(true);
    // The side grows from 30 to 42, a factor of 1.4, while the centre stays at 115, 215, so the
    // zoomed frame starts at 94, 194.
    EXPECT_EQ(head->frame().size, (ui::Size{42, 42}));
    EXPECT_EQ(head->center(), centre);
    // The radius is checked after a layout pass and is half of the new side, 21.
    head->layoutIfNeeded();
    EXPECT_EQ(head->cornerRadius(), 21);
    // Zooming out must give back the exact first frame, without a shift left over from the zoom.
    head->setIsZoomIn(false);
    EXPECT_EQ(head->frame(), (ui::Rect{100, 200, 30, 30}));
}

TEST_F(IconViewsTest, TheHeadIconLoadsItsBackgroundWithThePlaceholderMeanwhile) {
    auto head = ui::make<HeadIcon>(ui::Rect{0, 0, 30, 30});
    // The placeholder is set before the address, so it is there to show while the load runs; text
    // that is no address shows it too, without a request.
    head->setPlaceholderImage("parent_child_default");
    head->setImageUrl("not an address");
    EXPECT_EQ(head->backgroundImage(ui::ControlState::Normal)->name(), "parent_child_default");
    EXPECT_EQ(transport->requestCount(), 0u);

    head->setImageUrl(kAvatarPng);
    EXPECT_EQ(head->backgroundImage(ui::ControlState::Normal)->name(), "parent_child_default");
    ASSERT_TRUE(answer(200, pngBytes(6, 6)));
    EXPECT_EQ(head->backgroundImage(ui::ControlState::Normal)->size(), (ui::Size{6, 6}));
}

TEST_F(IconViewsTest, APictureViewReportsOnlyTouchesEndingStrictlyInsideIt) {
    auto view = ui::make<RemoteImageViewEx>(ui::Rect{0, 0, 80, 60});
    auto clicks = std::make_shared<HeadClicks>();
    view->setExDelegate(clicks);
    const auto tap = std::dynamic_pointer_cast<ui::TapGestureRecognizer>(view->gestureRecognizers().front());
    ASSERT_NE(tap, nullptr);
    // Three of the points lie exactly on the left, top and right edges, and an edge counts as
    // outside; the fourth lies outside altogether. The recognizer is fired directly, so no hit
    // test filters them out beforehand.
    for (const ui::Point outside :
         {ui::Point{0, 30}, ui::Point{40, 0}, ui::Point{80, 30}, ui::Point{-5, -5}}) {
        tap->simulateTap(outside);
    }
    EXPECT_EQ(clicks->pictures, 0);
    tap->simulateTap({1, 1});
    EXPECT_EQ(clicks->pictures, 1);
}

TEST_F(IconViewsTest, APictureViewIgnoresAddressesAndShowsWhatItIsGiven) {
    auto view = ui::make<RemoteImageViewEx>(ui::Rect{0, 0, 80, 60});
    // Even a valid address neither starts a load nor shows anything in this view; pictures have to
    // be handed to it.
    view->setImageForAllSDK(*net::URL::withString(kAvatarPng));
    EXPECT_EQ(view->image(), nullptr);
    EXPECT_EQ(transport->requestCount(), 0u);

    view->activityView()->startAnimating();
    // The indicator of 20 points is centred in the 80 x 60 view: (80 - 20) / 2 = 30 and (60 - 20)
    // / 2 = 20.
    EXPECT_EQ(view->activityView()->frame(), (ui::Rect{30, 20, 20, 20}));
    const auto given = picture(8, 8);
    // Handing over a picture shows that same object and ends the waiting state: the indicator
    // stops and is hidden.
    view->getCachedImage(given);
    EXPECT_EQ(view->image(), given);
    EXPECT_FALSE(view->activityView()->isSpinning());
    EXPECT_TRUE(view->activityView()->isHidden());
}

class PacketPictureTest : public test::WidgetFixture {
  protected:
    void TearDown() override {
        // The random source is shared by the whole process, and the one set by the test refers to
        // a local variable of the test body, so it must not stay installed for later tests.
        os::restoreRandomSource();
        WidgetFixture::TearDown();
    }
};

TEST_F(PacketPictureTest, APacketPictureDrawnAtRandomShowsUntilThePictureArrivesWhateverDefaultIsGiven) {
    // One value is used up for each of the two loads below. Both are under the bound of 5 that the
    // view asks for, and they choose the pictures with the numbers 3 and 0.
    std::vector<std::uint32_t> draws{3, 0};
    os::setRandomSource([&draws](std::uint32_t bound) {
        EXPECT_EQ(bound, 5u);
        const auto draw = draws.front();
        draws.erase(draws.begin());
        return draw;
    });
    auto view = ui::make<AutoSelectDefaultImageView>(ui::Rect{0, 0, 100, 100});
    view->setImageForAllSDK_withDefaultImage_WithAdjustType(*net::URL::withString(kAvatarPng),
                                                            ui::Image::named("avatar_default"), false);
    // The default passed in is passed over in favour of the drawn picture, which stays until the
    // answer comes.
    EXPECT_EQ(view->image()->name(), "packet_default_3");
    ASSERT_TRUE(answer(200, pngBytes(60, 40)));
    EXPECT_EQ(view->image()->size(), (ui::Size{60, 40}));
    // The view takes the picture's size and keeps its centre at 50, 50, so it starts at (100 - 60)
    // / 2 = 20 and (100 - 40) / 2 = 30.
    EXPECT_EQ(view->frame(), (ui::Rect{20, 30, 60, 40})) << "adjusted as any remote picture";

    // Without an address a packet picture is still drawn, and the last argument is kept as the
    // crop type.
    view->setImageForAllSDK_withDefaultImage_WithAdjustType(std::nullopt, nullptr, true);
    EXPECT_EQ(view->image()->name(), "packet_default_0");
    EXPECT_TRUE(view->cropType());
}

TEST_F(IconViewsTest, AButtonsOwnPictureCoversItAtEverySize) {
    auto button = ui::make<ImageViewBtn>(ui::Rect{40, 200, 60, 30});
    const auto& picture = button->currentImageView();
    EXPECT_EQ(picture->superview(), button);
    // The picture's frame is in the button's own coordinates, so it starts at 0, 0 wherever the
    // button stands.
    EXPECT_EQ(picture->frame(), (ui::Rect{0, 0, 60, 30}));
    EXPECT_EQ(picture->backgroundColor(), ui::Color::clear());
    // Both place and size change, but the picture follows the size alone, and does so without a
    // layout call from the test.
    button->setFrame({10, 10, 90, 45});
    EXPECT_EQ(picture->frame(), (ui::Rect{0, 0, 90, 45}));
    EXPECT_EQ(button->currentImageView(), picture) << "made once";
}

}  // namespace
}  // namespace lumesca
