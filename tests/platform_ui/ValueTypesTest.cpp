/*
 * Checks the small values that views are built from: colours, rectangles, transforms, the screen's
 * settings and images. The colour and geometry tests work on plain values and need no fixture. The
 * screen and image tests run under the shared UI fixture because they change process-wide objects,
 * the main screen and the image catalog. An image lookup by name goes to the catalog first and
 * then to its loader, whose answer, found or missing, is remembered, so those tests count loader
 * calls as well as comparing sizes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/img/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/DeferredBitmap.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/Screen.h"
#include "support/UiFixture.h"

namespace {

// Rows with valid set to false carry zeros for the channels, which the loop does not compare.
struct HexCase {
    const char* text;
    bool valid;
    int red, green, blue, alpha;
};

// Six digits give an opaque colour, and eight put alpha last: in "#00000080" the final 80 is
// hexadecimal for 128. The prefix may be "#", "0x" or absent. The three-digit short form is
// refused, as are a non-hex digit and empty text.
TEST(ColorTest, ParsesHexTextInTheFormsDesignersWrite) {
    const HexCase cases[] = {
        {"F8F8F8", true, 248, 248, 248, 255},
        {"#656363", true, 101, 99, 99, 255},
        {"0x35C3A9", true, 53, 195, 169, 255},
        {"#00000080", true, 0, 0, 0, 128},
        {"#FFF", false, 0, 0, 0, 0},
        {"12345G", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto color = ui::Color::fromHex(c.text);
        // An assertion rather than an expectation, because the lines below dereference the colour.
        ASSERT_EQ(color.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(color->red8(), c.red) << c.text;
            EXPECT_EQ(color->green8(), c.green) << c.text;
            EXPECT_EQ(color->blue8(), c.blue) << c.text;
            EXPECT_EQ(color->alpha8(), c.alpha) << c.text;
        }
    }
    // Unlike fromHex, which returns an empty optional, hex turns unreadable text into the clear
    // colour.
    EXPECT_EQ(ui::Color::hex("nonsense"), ui::Color::clear());
}

TEST(ColorTest, RgbOutOf255MatchesHexAndPrintsBack) {
    EXPECT_EQ(ui::Color::rgb(53, 195, 169), *ui::Color::fromHex("35C3A9"));
    EXPECT_EQ(ui::Color::rgb(53, 195, 169).hexText(), "#35C3A9");
    // Alpha is rounded when printed: 0.3 * 255 = 76.5 becomes 77, which is 4D. An opaque colour,
    // as in the line above, prints without the alpha digits.
    EXPECT_EQ(ui::Color::black().withAlpha(0.3).hexText(), "#0000004D");
    // One step in one channel is enough to make two colours differ, so equality has no tolerance
    // that wide.
    EXPECT_NE(ui::Color::rgb(240, 240, 240), ui::Color::rgb(240, 240, 241));
}

TEST(GeometryTest, RectContainmentIsHalfOpenAndIntersectionsClip) {
    // Covers x from 10 up to 40 and y from 20 up to 60. The left and top edges belong to it and
    // the right and bottom edges do not, so two rectangles side by side never both contain a point
    // on their shared edge.
    const ui::Rect rect{10, 20, 30, 40};
    EXPECT_TRUE(rect.contains({10, 20}));
    EXPECT_FALSE(rect.contains({40, 20}));
    EXPECT_FALSE(rect.contains({10, 60}));
    EXPECT_EQ(rect.intersection({30, 50, 100, 100}), (ui::Rect{30, 50, 10, 10}));
    // Begins exactly at the right edge, so the two touch without overlapping.
    EXPECT_TRUE(rect.intersection({40, 20, 5, 5}).isEmpty());
    // Insets run top, left, bottom, right: the origin moves to (10 + 2, 20 + 1), the width loses 2
    // + 4 and the height 1 + 3.
    EXPECT_EQ(rect.insetBy({1, 2, 3, 4}), (ui::Rect{12, 21, 24, 36}));
}

TEST(GeometryTest, TransformsComposeInOrder) {
    const auto scaleThenMove =
        ui::AffineTransform::scale(2, 2).concat(ui::AffineTransform::translation(5, 0));
    // The receiver of concat applies first: (1, 1) is scaled to (2, 2) and then moved to (7, 2).
    // In the other order x would be (1 + 5) * 2 = 12.
    EXPECT_EQ(scaleThenMove.apply({1, 1}), (ui::Point{7, 2}));
    // A quarter turn takes the x axis onto the y axis. The results are compared within a tolerance
    // because the angle and its sine and cosine are rounded.
    const auto quarter = ui::AffineTransform::rotation(3.14159265358979 / 2).apply({1, 0});
    EXPECT_NEAR(quarter.x, 0, 1e-9);
    EXPECT_NEAR(quarter.y, 1, 1e-9);
}

using ScreenTest = lumesca::test::UiFixture;

TEST_F(ScreenTest, DefaultsToThePhoneOfTheTimeAndTakesOtherSizes) {
    auto& screen = ui::Screen::main();
    EXPECT_EQ(screen.bounds(), (ui::Rect{0, 0, 375, 667}));
    EXPECT_EQ(screen.scale(), 2.0);
    EXPECT_EQ(screen.systemMajorVersion(), 10);
    screen.set(320, 568);
    screen.setSystemVersion("9.3.5");
    EXPECT_EQ(screen.width(), 320);
    // The number keeps the major and minor parts and drops the patch, so "9.3.5" reads as 9.3.
    EXPECT_DOUBLE_EQ(screen.systemVersionNumber(), 9.3);
    EXPECT_EQ(screen.systemMajorVersion(), 9);
}

using ImageTest = lumesca::test::UiFixture;

TEST_F(ImageTest, UnknownNamedImagesExistWithSizeZero) {
    // An unknown name still gives an image, with its suffixes removed, so callers can use it
    // without a null check; an empty name is the case that gives null.
    const auto image = ui::Image::named("no_such_picture@2x.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name(), "no_such_picture");
    EXPECT_EQ(image->size(), (ui::Size{0, 0}));
    EXPECT_FALSE(image->hasBitmap());
    EXPECT_EQ(ui::Image::named(""), nullptr);
}

TEST_F(ImageTest, NamedImagesFindTheCatalogEntryWhateverSuffixTheNameCarries) {
    // The 60 by 40 pixels at scale 2 measure 30 by 20 points. The entry's own name is reduced too,
    // which is why plain "setting" finds it.
    ui::ImageCatalog::shared().add("setting@2x.png", std::make_shared<img::Bitmap>(60, 40), 2.0);
    for (const char* name : {"setting", "setting@2x", "setting.png", "setting@2x.png"}) {
        const auto image = ui::Image::named(name);
        EXPECT_EQ(image->size(), (ui::Size{30, 20})) << name;
    }
}

TEST_F(ImageTest, CatalogAsksItsLoaderOnceForNamesItDoesNotHold) {
    int asked = 0;
    ui::ImageCatalog::shared().setLoader(
        [&](const std::string& name) -> std::optional<ui::ImageCatalog::Entry> {
            ++asked;
            // The loader receives the bare name, without "@2x" or ".png", so both lookups below
            // share one entry and the second does not ask again.
            if (name != "user_person") {
                return std::nullopt;
            }
            return ui::ImageCatalog::Entry{std::make_shared<img::Bitmap>(10, 10), 1.0};
        });
    EXPECT_EQ(ui::Image::named("user_person")->size(), (ui::Size{10, 10}));
    EXPECT_EQ(ui::Image::named("user_person@2x.png")->size(), (ui::Size{10, 10}));
    EXPECT_EQ(asked, 1);
}

TEST_F(ImageTest, CatalogRemembersNamesItsLoaderLacksUntilTheyAreAdded) {
    int asked = 0;
    ui::ImageCatalog::shared().setLoader([&](const std::string&) -> std::optional<ui::ImageCatalog::Entry> {
        ++asked;
        return std::nullopt;
    });
    EXPECT_EQ(ui::Image::named("[57]")->size(), (ui::Size{0, 0}));
    EXPECT_EQ(ui::Image::named("[57]")->size(), (ui::Size{0, 0}));
    EXPECT_EQ(ui::Image::named("[58]")->size(), (ui::Size{0, 0}));
    // Two lookups of "[57]" cost one question and "[58]" another; the remembered absence answers
    // the repeat.
    EXPECT_EQ(asked, 2);

    // Adding the picture must also clear the remembered absence, or the next lookup would still
    // report size zero.
    ui::ImageCatalog::shared().add("[57]", std::make_shared<img::Bitmap>(24, 24));
    EXPECT_EQ(ui::Image::named("[57]")->size(), (ui::Size{24, 24}));
    // A new loader is asked again about names the old one lacked.
    ui::ImageCatalog::shared().setLoader([&](const std::string&) -> std::optional<ui::ImageCatalog::Entry> {
        ++asked;
        return ui::ImageCatalog::Entry{std::make_shared<img::Bitmap>(8, 8), 1.0};
    });
    EXPECT_EQ(ui::Image::named("[58]")->size(), (ui::Size{8, 8}));
    EXPECT_EQ(asked, 3);
}

// A picture the loader can draw later: its size answers at once, its pixels come on the first question,
// once, whatever copy of the image or thread asks.
TEST_F(ImageTest, DeferredPicturesAreDrawnOnceWhenTheirPixelsAreFirstNeeded) {
    // Atomic because the drawing may run on whichever asking thread gets there first.
    std::atomic<int> drawn = 0;
    ui::ImageCatalog::shared().setLoader([&](const std::string&) -> std::optional<ui::ImageCatalog::Entry> {
        return ui::ImageCatalog::Entry{
            nullptr, 2.0, {1, 2, 3, 4}, std::make_shared<const ui::DeferredBitmap>(60, 40, [&drawn] {
                ++drawn;
                return img::Bitmap::filled(60, 40, {1, 2, 3, 255});
            })};
    });
    const auto image = ui::Image::named("later@2x.png");
    // Both variants are made before any drawing, so they have to share the deferred picture rather
    // than copy pixels.
    const auto turned = image->withOrientation(img::Orientation::Right);
    const auto stretched = image->stretchable(5, 5);
    EXPECT_TRUE(image->hasBitmap());
    EXPECT_EQ(image->size(), (ui::Size{30, 20}));
    EXPECT_EQ(turned->size(), (ui::Size{20, 30}));
    EXPECT_EQ(stretched->size(), (ui::Size{30, 20}));
    EXPECT_EQ(image->capInsets(), (ui::EdgeInsets{1, 2, 3, 4}));
    EXPECT_EQ(drawn, 0) << "drawn before its pixels were needed";

    // One slot for each thread, sized beforehand, so the threads write to separate elements and
    // need no lock.
    std::vector<const img::Bitmap*> seen(8, nullptr);
    {
        // The threads join when this vector goes out of scope, so the slots are complete before
        // they are read below.
        std::vector<std::jthread> askers;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            // Even threads ask the original and odd ones the turned copy, so the race runs across
            // different image objects.
            const auto asked = i % 2 == 0 ? image : turned;
            askers.emplace_back([&seen, i, asked] { seen[i] = asked->bitmap().get(); });
        }
    }
    EXPECT_EQ(drawn, 1);
    for (const img::Bitmap* bitmap : seen) {
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap, seen.front()) << "every copy shares one picture";
    }
    EXPECT_EQ(stretched->bitmap().get(), seen.front());
    EXPECT_EQ(ui::Image::named("later")->bitmap().get(), seen.front());
    // The last pixel of the 60 by 40 picture shows that the drawn content is complete, in pixels
    // rather than points.
    EXPECT_EQ(seen.front()->at(59, 39), (img::Pixel{1, 2, 3, 255}));
    EXPECT_EQ(drawn, 1);
}

TEST_F(ImageTest, QuarterTurnOrientationsSwapWidthAndHeight) {
    const auto bitmap = std::make_shared<img::Bitmap>(40, 20);
    // Left and right orientations swap 40 by 20 into 20 by 40, and mirroring changes neither side.
    const struct {
        img::Orientation orientation;
        ui::Size size;
    } cases[] = {{img::Orientation::Up, {40, 20}},           {img::Orientation::Down, {40, 20}},
                 {img::Orientation::Left, {20, 40}},         {img::Orientation::Right, {20, 40}},
                 {img::Orientation::UpMirrored, {40, 20}},   {img::Orientation::DownMirrored, {40, 20}},
                 {img::Orientation::LeftMirrored, {20, 40}}, {img::Orientation::RightMirrored, {20, 40}}};
    for (const auto& c : cases) {
        EXPECT_EQ(ui::Image::withBitmap(bitmap, 1.0, c.orientation)->size(), c.size);
    }
    EXPECT_EQ(ui::Image::withBitmap(bitmap, 2.0)->size(), (ui::Size{20, 10}));
}

TEST_F(ImageTest, StretchableCapsLeaveOnePointToStretch) {
    const auto image = ui::Image::withBitmap(std::make_shared<img::Bitmap>(30, 20));
    const auto stretched = image->stretchable(10, 5);
    // The left cap of 10 leaves 30 - 10 - 1 = 19 for the right, and the top cap of 5 leaves 20 - 5
    // - 1 = 14 for the bottom, which keeps one point free in each direction.
    EXPECT_EQ(stretched->capInsets(), (ui::EdgeInsets{5, 10, 14, 19}));
    EXPECT_EQ(stretched->size(), image->size());
    // The call returns a new image and leaves the one it was called on without caps.
    EXPECT_EQ(image->capInsets(), ui::EdgeInsets{});
}

}  // namespace
