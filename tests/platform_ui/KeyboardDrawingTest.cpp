// The keyboard in a picture: it stands over the bottom of the window while a text input has it up, as the
// standard keys or the input's own input view, and leaves with the focus. Compared with reference pictures in
// tests/data/keyboard_drawing (see the README there).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ReferencePicture.h"
#include "platform/img/Bitmap.h"
#include "platform/img/Transforms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

const img::Pixel kKeyboardWhite{255, 255, 255, 255};
const img::Pixel kKeyboardGround{209, 213, 219, 255};

class KeyboardDrawingTest : public lumesca::test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        screen->view()->setBackgroundColor(ui::Color::white());
        screen->view()->addSubview(field);
        screen->view()->addSubview(notes);
    }

    // The window at 1x, and the band the keyboard stands in.
    img::Bitmap picture() const { return ui::render(*driver.window(), 1.0); }
    static img::Bitmap keyboardBand(const img::Bitmap& whole) {
        const int height = static_cast<int>(ui::Keyboard::kStandardHeight);
        return img::cropped(whole, 0, whole.height() - height, whole.width(), height);
    }

    std::shared_ptr<ui::ViewController> screen = ui::make<ui::ViewController>();
    lumesca::test::UiDriver driver{screen};
    std::shared_ptr<ui::TextField> field = ui::make<ui::TextField>(ui::Rect{10, 100, 200, 30});
    std::shared_ptr<ui::TextView> notes = ui::make<ui::TextView>(ui::Rect{10, 150, 200, 60});
};

// Either kind of text input brings up the standard keys over the bottom 216 points, on the keyboard's grey;
// what is above stays as it was, and the keyboard goes with the focus.
TEST_F(KeyboardDrawingTest, TheStandardKeysStandOverTheBottomWhileAnInputHasTheFocus) {
    const auto resting = picture();
    EXPECT_EQ(resting.at(2, resting.height() - 2), kKeyboardWhite) << "no keyboard before anything is typed in";
    const std::shared_ptr<ui::View> inputs[] = {field, notes};
    for (const auto& input : inputs) {
        SCOPED_TRACE(input == field ? "a text field" : "a text view");
        ASSERT_TRUE(driver.tap(input));
        const auto typing = picture();
        lumesca::test::expectLooksLikeReference(keyboardBand(typing), "keyboard_drawing", "standard_keys");
        const int top = typing.height() - static_cast<int>(ui::Keyboard::kStandardHeight);
        EXPECT_EQ(typing.at(1, top + 1), kKeyboardGround) << "the keyboard's grey from its top edge";
        EXPECT_EQ(typing.at(1, top - 1), kKeyboardWhite) << "the screen above it is untouched";
        EXPECT_TRUE(screen->view()->endEditing(true));
        const auto after = picture();
        EXPECT_EQ(after.at(2, after.height() - 2), kKeyboardWhite) << "the keyboard goes with the focus";
    }
}

// An input with its own input view shows that view where the keys would be, under its accessory view.
TEST_F(KeyboardDrawingTest, AnInputsOwnInputViewStandsInPlaceOfTheKeysUnderItsAccessory) {
    const double width = ui::Screen::main().width();
    auto ownInput = ui::make<ui::View>(ui::Rect{0, 0, width, 180});
    ownInput->setBackgroundColor(ui::Color::green());
    auto accessory = ui::make<ui::View>(ui::Rect{0, 0, width, 40});
    accessory->setBackgroundColor(ui::Color::blue());
    field->setInputView(ownInput);
    field->setInputAccessoryView(accessory);
    ASSERT_TRUE(driver.tap(field));
    const auto typing = picture();
    const int bottom = typing.height();
    EXPECT_EQ(typing.at(5, bottom - 220 + 5), (img::Pixel{0, 0, 255, 255})) << "the accessory on top";
    EXPECT_EQ(typing.at(5, bottom - 180 + 5), (img::Pixel{0, 255, 0, 255})) << "the input view under it";
    EXPECT_EQ(typing.at(5, bottom - 2), (img::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(typing.at(5, bottom - 225), kKeyboardWhite) << "the screen above both";
}

}  // namespace
