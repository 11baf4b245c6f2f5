// The login screen as its screenshot shows it: real characters where the text model put them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LoginFixture.h"
#include "account/LoginNewController.h"
#include "platform/img/Bitmap.h"
#include "platform/os/RunLoop.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/RemoteImageView.h"
#include "screens/LaunchImageView.h"
#include "support/TextInk.h"
#include "support/UiDriver.h"

namespace lumesca::test {
namespace {

// Draws the login screen to bitmaps and also inspects the view tree behind it, so that pixels as
// well as view properties are tested. openLoginScreen marks the introduction as seen, puts a new
// screen at the root of a navigation stack and returns it, or null when the class registry cannot
// make one. The title test renders the window twice, with and without the title, and takes the
// differing pixels as its ink. The other two tests find views through the driver and look at the
// pictures they hold. Screen, image catalog, keyboard and application are shared objects, so they
// are reset before and after each test.
class LoginScreenPictureTest : public LoginFixture {
  protected:
    // The base fixture is set up first and taken down last, so the shared UI objects are reset
    // while whatever the base prepares is in place.
    void SetUp() override {
        LoginFixture::SetUp();
        resetUi();
    }
    void TearDown() override {
        resetUi();
        LoginFixture::TearDown();
    }
    static void resetUi() {
        ui::Screen::main().reset();
        ui::ImageCatalog::shared().clear();
        ui::Keyboard::shared().reset();
        ui::Application::shared().reset();
    }

    // The login screen as a returning user sees it (no introduction pages first).
    std::shared_ptr<LoginNewController> openLoginScreen() {
        // Set before the screen is created, so that it already counts as a later launch when its
        // view loads.
        os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
        auto screen = ui::ClassRegistry::shared().create<LoginNewController>("LoginNewController");
        if (screen) {
            driver.setRoot(ui::make<ui::NavigationController>(screen));
            screen->view();
        }
        return screen;
    }

    UiDriver driver;
};

TEST_F(LoginScreenPictureTest, TheTitlesTwoCharactersAreDrawnDifferentlyEachInsideItsBox) {
    ASSERT_TRUE(openLoginScreen());
    // The splash lies over the screen for at least this long. Without the advance it would still
    // be in the window when the title is rendered.
    os::RunLoop::main().advance(LaunchImageView::kMinimumDisplaySeconds);

    std::shared_ptr<ui::Label> title;
    // Views other than labels may carry the same text. The cast keeps labels, and the last match
    // wins.
    for (const auto& view : driver.findAllByText("登录")) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) {
            title = label;
        }
    }
    ASSERT_TRUE(title) << driver.dump();
    const double scale = ui::Screen::main().scale();
    ui::GlyphCache glyphs;
    // Both renderings share window, scale and glyph cache, and hiding the title is the one change
    // between them. Pixels that differ are therefore the title's.
    const img::Bitmap shown = ui::render(*driver.window(), scale, glyphs);
    title->setHidden(true);
    const img::Bitmap bare = ui::render(*driver.window(), scale, glyphs);
    title->setHidden(false);
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.width(), bare.width());

    const auto boxes = characterBoxes(*title, *driver.window(), scale);
    ASSERT_EQ(boxes.size(), 2U);
    // Where the title's characters left ink, relative to each box's corner.
    std::vector<std::vector<bool>> ink(2);
    // Both masks take the size of the first box, so that equal indexes mean equal places within a
    // character. In a box 40 pixels wide, the pixel 3 across and 2 down has index 2 * 40 + 3 = 83.
    const int boxWidth = boxes[0].right - boxes[0].left;
    const int boxHeight = boxes[0].bottom - boxes[0].top;
    for (auto& mask : ink) {
        mask.assign(static_cast<std::size_t>(boxWidth * boxHeight), false);
    }
    int outside = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.at(x, y) == bare.at(x, y)) {
                continue;
            }
            bool placed = false;
            // There is no break after a match: a pixel that lies in both boxes is marked in both
            // masks.
            for (std::size_t which = 0; which < 2; ++which) {
                const auto& box = boxes[which];
                if (box.contains(x, y) && x - box.left < boxWidth && y - box.top < boxHeight) {
                    ink[which][static_cast<std::size_t>((y - box.top) * boxWidth + (x - box.left))] = true;
                    placed = true;
                }
            }
            outside += placed ? 0 : 1;
        }
    }
    EXPECT_EQ(outside, 0) << "ink outside the characters' boxes";
    const auto inked = [](const std::vector<bool>& mask) {
        return std::count(mask.begin(), mask.end(), true);
    };
    // At least a twentieth of the box must be exceeded: for 40 by 40 pixels that is more than 1600
    // / 20 = 80 inked ones.
    EXPECT_GT(inked(ink[0]), boxWidth * boxHeight / 20) << "登 shows";
    EXPECT_GT(inked(ink[1]), boxWidth * boxHeight / 20) << "录 shows";
    int differing = 0;
    // Counts the places inked in one mask and not in the other. Two equal pictures, such as one
    // placeholder drawn for both characters, would give 0.
    for (std::size_t at = 0; at < ink[0].size(); ++at) {
        differing += ink[0][at] != ink[1][at] ? 1 : 0;
    }
    EXPECT_GT(differing, boxWidth * boxHeight / 20) << "登 and 录 are different pictures";
}

// A default head scaled up from a smaller picture shows its pixels as blocks.
TEST_F(LoginScreenPictureTest, TheDefaultHeadHasAtLeastAsManyPixelsAsItShows) {
    ASSERT_TRUE(openLoginScreen());

    const auto heads = driver.findAll<ClassIconImageView>();
    ASSERT_EQ(heads.size(), 1U) << driver.dump();
    const auto& head = heads.front()->classIconView();
    const auto picture = head->currentImage();
    ASSERT_TRUE(picture && picture->bitmap()) << "the default head shows";
    // Bounds are in points and bitmaps in pixels: a head 75 points wide at scale 2 needs 150
    // pixels. The width serves for both directions.
    const double shownPixels = head->bounds().size.width * ui::Screen::main().scale();
    EXPECT_GE(picture->bitmap()->width(), shownPixels);
    EXPECT_GE(picture->bitmap()->height(), shownPixels);
}

// "注册" takes the place of the base screen's own right button, whose picture would show through the word.
TEST_F(LoginScreenPictureTest, TheRegisterWordStandsAloneInTheBar) {
    ASSERT_TRUE(openLoginScreen());

    ASSERT_TRUE(driver.findByText("注册")) << driver.dump();
    for (const auto& button : driver.findAll<ui::Button>()) {
        const auto picture = button->currentBackgroundImage();
        // A button without a background picture passes, because the null pointer ends the
        // condition before the name is read.
        EXPECT_FALSE(picture && picture->name() == "setting") << driver.dump();
    }
}

}  // namespace
}  // namespace lumesca::test
