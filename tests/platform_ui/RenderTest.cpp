/*
 * Builds small view trees, renders them to bitmaps and checks single pixels whose colours can be
 * worked out by hand. The first tests cover how views draw: borders, hiding, clipping, alpha and
 * colour components out of range. The later ones follow images, turned and stretched by a view,
 * then loaded by name from a folder that an environment variable points to while the test runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "support/UiFixture.h"

namespace {

using RenderTest = lumesca::test::UiFixture;

img::Pixel rgb(int r, int g, int b) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}

TEST_F(RenderTest, BackgroundsBordersHiddenViewsAndClippingShowAsOnScreen) {
    auto root = ui::make<ui::View>(ui::Rect{0, 0, 40, 20});
    root->setBackgroundColor(ui::Color::white());
    auto box = ui::make<ui::View>(ui::Rect{10, 5, 10, 10});
    box->setBackgroundColor(ui::Color::rgb(53, 195, 169));
    box->setBorderWidth(1);
    box->setBorderColor(ui::Color::red());
    auto hidden = ui::make<ui::View>(ui::Rect{0, 0, 40, 20});
    hidden->setBackgroundColor(ui::Color::black());
    hidden->setHidden(true);
    auto clipper = ui::make<ui::View>(ui::Rect{30, 0, 5, 5});
    clipper->setClipsToBounds(true);
    auto spill = ui::make<ui::View>(ui::Rect{0, 0, 20, 20});
    spill->setBackgroundColor(ui::Color::blue());
    clipper->addSubview(spill);
    root->addSubview(box);
    root->addSubview(hidden);
    root->addSubview(clipper);

    const auto bitmap = ui::render(*root);
    ASSERT_EQ(bitmap.width(), 40);
    EXPECT_EQ(bitmap.at(0, 0), rgb(255, 255, 255));
    // The border is drawn inside the frame: the box starts at (10, 5), so that pixel is red, while
    // (15, 10) shows the fill.
    EXPECT_EQ(bitmap.at(10, 5), rgb(255, 0, 0));
    EXPECT_EQ(bitmap.at(15, 10), rgb(53, 195, 169));
    EXPECT_EQ(bitmap.at(32, 2), rgb(0, 0, 255));
    // The clipper covers x 30 to 35 and y 0 to 5. Its child would reach down to y 20, so blue at y
    // 8 would mean that nothing was clipped.
    EXPECT_EQ(bitmap.at(32, 8), rgb(255, 255, 255));
    // The bitmap's size is the view's size times the scale: 40 x 2.0 = 80.
    EXPECT_EQ(ui::render(*root, 2.0).width(), 80);
}

TEST_F(RenderTest, HalfTransparentViewsBlendWithWhatIsBelow) {
    auto root = ui::make<ui::View>(ui::Rect{0, 0, 4, 4});
    root->setBackgroundColor(ui::Color::white());
    auto veil = ui::make<ui::View>(ui::Rect{0, 0, 4, 4});
    veil->setBackgroundColor(ui::Color::black());
    veil->setAlpha(0.5);
    root->addSubview(veil);
    // White under half-transparent black is 255 x 0.5 = 127.5, which rounds to 128.
    EXPECT_EQ(ui::render(*root).at(1, 1), rgb(128, 128, 128));
}

// A colour made with components outside 0..1 draws as the nearest colour inside, opaque or blended, rather
// than a component wrapped round past 255 or below 0.
TEST_F(RenderTest, ComponentsOutsideTheirRangeDrawAsTheNearestColour) {
    // The nearest colour is (1, 0, 0.5), drawn opaque as (255, 0, 128). At alpha 0.5 over white,
    // green becomes 127.5, so 128, and blue (127.5 + 255) / 2 = 191.25, so 191.
    const struct {
        double alpha;
        img::Pixel expected;
    } cases[] = {{1.0, rgb(255, 0, 128)}, {0.5, rgb(255, 128, 191)}};
    for (const auto& drawn : cases) {
        auto root = ui::make<ui::View>(ui::Rect{0, 0, 4, 4});
        root->setBackgroundColor(ui::Color::white());
        auto box = ui::make<ui::View>(ui::Rect{0, 0, 4, 4});
        box->setBackgroundColor(ui::Color(1.5, -0.5, 0.5, drawn.alpha));
        root->addSubview(box);
        EXPECT_EQ(ui::render(*root).at(1, 1), drawn.expected) << "alpha " << drawn.alpha;
    }
}

TEST_F(RenderTest, ImagesDrawUprightAndStretchedToTheirView) {
    // A 2 x 1 picture stored sideways: red on the left, blue on the right, to be turned a quarter right.
    auto bitmap = std::make_shared<img::Bitmap>(2, 1);
    bitmap->set(0, 0, rgb(255, 0, 0));
    bitmap->set(1, 0, rgb(0, 0, 255));
    auto image = ui::Image::withBitmap(bitmap, 1.0, img::Orientation::Right);
    EXPECT_EQ(image->size(), (ui::Size{1, 2}));
    auto view = ui::make<ui::ImageView>(ui::Rect{0, 0, 10, 20});
    view->setImage(image);
    const auto drawn = ui::render(*view);
    // The turn brings the stored left side to the top. The 1 x 2 picture fills 10 x 20, so red
    // takes the upper ten rows and blue the lower ten; y 2 and y 17 lie well away from the seam.
    EXPECT_EQ(drawn.at(5, 2), rgb(255, 0, 0));
    EXPECT_EQ(drawn.at(5, 17), rgb(0, 0, 255));
}

TEST_F(RenderTest, NamedImagesComeFromTheBundleResources) {
    // The process id keeps test processes that run side by side out of one another's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("lumesca-ui-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    img::Bitmap picture(4, 6);
    picture.fill(rgb(1, 2, 3));
    const auto png = img::encodePng(picture);
    ASSERT_TRUE(png.has_value());
    std::ofstream(folder / "news_back@2x.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    const char* previous = std::getenv("LUMESCA_RESOURCES");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    ::setenv("LUMESCA_RESOURCES", folder.c_str(), 1);

    const auto image = ui::Image::named("news_back@2x.png");
    // The file has 4 x 6 pixels, and the @2x in its name makes that 2 x 3 points at scale 2.
    EXPECT_EQ(image->size(), (ui::Size{2, 3}));
    EXPECT_EQ(image->scale(), 2.0);
    // An unknown name gives an image of size zero rather than a null pointer.
    EXPECT_EQ(ui::Image::named("not_shipped")->size(), (ui::Size{0, 0}));

    // Unset and empty are different states, so a variable that was not there before is removed
    // again.
    if (previous) {
        ::setenv("LUMESCA_RESOURCES", saved.c_str(), 1);
    } else {
        ::unsetenv("LUMESCA_RESOURCES");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
