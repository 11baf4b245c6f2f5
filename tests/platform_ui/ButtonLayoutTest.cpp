// Where a button puts its picture and its title: the content alignment and the content, title and picture
// insets, laid out as a phone lays out a button. Expected places are given from the title's measured size,
// so they hold whatever widths the letters have.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/img/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/UiFixture.h"

namespace {

using ButtonLayoutTest = lumesca::test::UiFixture;
using Horizontal = ui::ControlContentHorizontalAlignment;
using Vertical = ui::ControlContentVerticalAlignment;

// Every case lays out a 100 × 40 button; its picture, when it has one, is 20 × 10.
constexpr double kButtonWidth = 100;
// Sums in the cases such as 90, 70, 35 and 30 are worked out by hand from the 100 × 40 button, so
// a change to either side means reworking them too.
constexpr double kButtonHeight = 40;
constexpr double kPictureWidth = 20;
constexpr double kPictureHeight = 10;

// The top of something `height` high centred in the button's height.
constexpr double middle(double height) {
    // For the 10-high picture this gives (40 - 10) / 2 = 15. It ignores insets, so cases that
    // inset the top or bottom spell out their own sum.
    return (kButtonHeight - height) / 2;
}

// One row of the table below, filled by position. The three insets share a type, so swapping two
// still compiles and merely tests something else. The expected frames are functions because the
// title's width is known only once the label has been measured.
struct ButtonLayoutCase {
    const char* name;
    bool withPicture;
    std::string title;
    Horizontal horizontal;
    Vertical vertical;
    // The order is top, left, bottom, right: {2, 4, 6, 8} leaves content starting at x 4, y 2.
    ui::EdgeInsets contentInsets;
    ui::EdgeInsets titleInsets;
    ui::EdgeInsets imageInsets;
    // The frames expected, given the title's measured size; no title frame is checked without a title.
    std::function<ui::Rect(ui::Size)> pictureFrame;
    std::function<ui::Rect(ui::Size)> titleFrame;
};

// Builds a fresh button for the case and returns it with its final frames in place, so no setting
// carries over from one case to the next.
std::shared_ptr<ui::Button> layOut(const ButtonLayoutCase& c) {
    auto button = ui::make<ui::Button>(ui::Rect{0, 0, kButtonWidth, kButtonHeight});
    if (c.withPicture) {
        // Only frames are compared, so the pixels are left undrawn. The expectations count one
        // bitmap pixel as one point.
        auto bitmap =
            std::make_shared<img::Bitmap>(static_cast<int>(kPictureWidth), static_cast<int>(kPictureHeight));
        button->setImage(ui::Image::withBitmap(bitmap));
    }
    button->setTitle(c.title);
    // Laid out once before: each setting must lay the button out again by itself.
    button->layoutIfNeeded();
    // If these setters did not ask for a new layout, the call after them would leave the frames of
    // the default layout and the cases that move something would fail.
    button->setContentHorizontalAlignment(c.horizontal);
    button->setContentVerticalAlignment(c.vertical);
    button->setContentEdgeInsets(c.contentInsets);
    button->setTitleEdgeInsets(c.titleInsets);
    button->setImageEdgeInsets(c.imageInsets);
    button->layoutIfNeeded();
    return button;
}

TEST_F(ButtonLayoutTest, AlignmentsAndInsetsPlaceThePictureAndTheTitleAsOnAPhone) {
    // The narrowing case needs this title to measure more than 20 and less than 40 wide: wide
    // enough to squeeze the picture, narrow enough to show whole.
    const std::string title = "注册";
    const std::vector<ButtonLayoutCase> cases = {
        {"by default the picture and the title are centred as a pair",
         true,
         title,
         Horizontal::Center,
         Vertical::Center,
         {},
         {},
         {},
         [](ui::Size t) {
             // With a title 30 wide the pair is 50 wide, so the picture starts at 25 and the title
             // at 45.
             return ui::Rect{(kButtonWidth - kPictureWidth - t.width) / 2, middle(kPictureHeight),
                             kPictureWidth, kPictureHeight};
         },
         [](ui::Size t) {
             return ui::Rect{(kButtonWidth - kPictureWidth - t.width) / 2 + kPictureWidth, middle(t.height),
                             t.width, t.height};
         }},
        {"left-aligned, the pair starts after the left content inset",
         true,
         title,
         Horizontal::Left,
         Vertical::Center,
         {0, 10, 0, 0},
         {},
         {},
         [](ui::Size) {
             return ui::Rect{10, middle(kPictureHeight), kPictureWidth, kPictureHeight};
         },
         [](ui::Size t) {
             return ui::Rect{10 + kPictureWidth, middle(t.height), t.width, t.height};
         }},
        {"right-aligned, the pair ends before the right content inset",
         true,
         title,
         Horizontal::Right,
         Vertical::Center,
         {0, 0, 0, 10},
         {},
         {},
         [](ui::Size t) {
             // The content ends at 100 - 10 = 90. The title touches that edge and the picture sits
             // directly before it.
             return ui::Rect{90 - t.width - kPictureWidth, middle(kPictureHeight), kPictureWidth,
                             kPictureHeight};
         },
         [](ui::Size t) {
             return ui::Rect{90 - t.width, middle(t.height), t.width, t.height};
         }},
        {"where the pair does not fit, the picture narrows and the title shows whole",
         true,
         title,
         Horizontal::Left,
         Vertical::Center,
         {0, 0, 0, 60},
         {},
         {},
         [](ui::Size t) {
             // The content is 100 - 60 = 40 wide. A title 30 wide leaves the picture 10 of its 20,
             // while its height stays 10: it is squeezed, not scaled in proportion.
             return ui::Rect{0, middle(kPictureHeight), 40 - t.width, kPictureHeight};
         },
         [](ui::Size t) {
             return ui::Rect{40 - t.width, middle(t.height), t.width, t.height};
         }},
        {"left-aligned, a left title inset moves the title alone by the inset",
         true,
         title,
         Horizontal::Left,
         Vertical::Center,
         {},
         {0, 10, 0, 0},
         {},
         [](ui::Size) {
             return ui::Rect{0, middle(kPictureHeight), kPictureWidth, kPictureHeight};
         },
         [](ui::Size t) {
             // Aligned left, the title's start follows the inset in full, and the picture stays at
             // 0.
             return ui::Rect{kPictureWidth + 10, middle(t.height), t.width, t.height};
         }},
        {"centred, a left title inset moves the title alone by half the inset",
         true,
         title,
         Horizontal::Center,
         Vertical::Center,
         {},
         {0, 40, 0, 0},
         {},
         [](ui::Size t) {
             return ui::Rect{(kButtonWidth - kPictureWidth - t.width) / 2, middle(kPictureHeight),
                             kPictureWidth, kPictureHeight};
         },
         [](ui::Size t) {
             // The inset of 40 shortens the title's room from one side only, so its centre moves
             // by 40 / 2 = 20. The picture's place is the same as without the inset.
             return ui::Rect{(kButtonWidth - kPictureWidth - t.width) / 2 + kPictureWidth + 20,
                             middle(t.height), t.width, t.height};
         }},
        {"a negative left title inset lets a centred title move left",
         false,
         title,
         Horizontal::Center,
         Vertical::Center,
         {},
         {0, -45, 0, 0},
         {},
         nullptr,
         [](ui::Size t) {
             // Half of -45 is -22.5: a title 30 wide moves from 35 to 12.5.
             return ui::Rect{(kButtonWidth - t.width) / 2 - 22.5, middle(t.height), t.width, t.height};
         }},
        {"picture insets leave an area the picture is centred in, at its own size",
         true,
         "",
         Horizontal::Center,
         Vertical::Center,
         {},
         {},
         {10, 20, 10, 10},
         [](ui::Size) {
             // The insets leave x 20 to 90 and y 10 to 30, an area of 70 × 20, so the picture
             // lands at 45, 15.
             return ui::Rect{20 + (70 - kPictureWidth) / 2, 10 + (20 - kPictureHeight) / 2, kPictureWidth,
                             kPictureHeight};
         },
         nullptr},
        {"a picture larger than the area its insets leave is shrunk to that area",
         true,
         "",
         Horizontal::Center,
         Vertical::Center,
         {},
         {},
         {15, 45, 15, 45},
         [](ui::Size) {
             // The area left is 10 × 10. The picture's width is cut from 20 to 10 and its height
             // of 10 already fits, so its proportions are not kept.
             return ui::Rect{45, 15, 10, 10};
         },
         nullptr},
        {"top-aligned, both start at the top",
         true,
         title,
         Horizontal::Left,
         Vertical::Top,
         {},
         {},
         {},
         [](ui::Size) {
             return ui::Rect{0, 0, kPictureWidth, kPictureHeight};
         },
         [](ui::Size t) {
             return ui::Rect{kPictureWidth, 0, t.width, t.height};
         }},
        {"bottom-aligned, both end at the bottom inset",
         true,
         title,
         Horizontal::Right,
         Vertical::Bottom,
         {0, 0, 5, 0},
         {},
         {},
         [](ui::Size t) {
             // The bottom inset of 5 puts the content's lower edge at 35, so the picture's top is
             // at 25.
             return ui::Rect{kButtonWidth - t.width - kPictureWidth, 35 - kPictureHeight, kPictureWidth,
                             kPictureHeight};
         },
         [](ui::Size t) {
             return ui::Rect{kButtonWidth - t.width, 35 - t.height, t.width, t.height};
         }},
        {"a top content inset moves the centre line down",
         true,
         title,
         Horizontal::Left,
         Vertical::Center,
         {10, 0, 0, 0},
         {},
         {},
         [](ui::Size) {
             // The content runs from y 10 to 40, so its centre line is at 25 instead of 20 and the
             // picture's top is at 20.
             return ui::Rect{0, 10 + (30 - kPictureHeight) / 2, kPictureWidth, kPictureHeight};
         },
         [](ui::Size t) {
             return ui::Rect{kPictureWidth, 10 + (30 - t.height) / 2, t.width, t.height};
         }},
        {"filling, the title takes all the room the picture leaves",
         true,
         title,
         Horizontal::Fill,
         Vertical::Fill,
         {},
         {},
         {},
         [](ui::Size) {
             // Filling stretches the picture to the full height of 40, but beside a title it keeps
             // its own width.
             return ui::Rect{0, 0, kPictureWidth, kButtonHeight};
         },
         [](ui::Size) {
             // The title's frame is 80 × 40 whatever its letters measure.
             return ui::Rect{kPictureWidth, 0, kButtonWidth - kPictureWidth, kButtonHeight};
         }},
        {"filling without a title, the picture takes the whole content",
         true,
         "",
         Horizontal::Fill,
         Vertical::Fill,
         {2, 4, 6, 8},
         {},
         {},
         [](ui::Size) {
             // Insets of 4 + 8 across and 2 + 6 down leave 88 × 32, and with no title to share it
             // the picture is stretched both ways.
             return ui::Rect{4, 2, kButtonWidth - 12, kButtonHeight - 8};
         },
         nullptr},
        {"a title too wide for the room is cut to the room",
         true,
         "通过短信登录通过短信登录",
         Horizontal::Center,
         Vertical::Center,
         {},
         {},
         {},
         [](ui::Size) {
             // Unlike the narrowing case, the picture keeps its full 20 here and the title gives
             // way.
             return ui::Rect{0, middle(kPictureHeight), kPictureWidth, kPictureHeight};
         },
         [](ui::Size t) {
             // This title must measure wider than the 80 left beside the picture, or there would
             // be nothing to cut. Its height is still the measured one.
             return ui::Rect{kPictureWidth, middle(t.height), kButtonWidth - kPictureWidth, t.height};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto button = layOut(c);
        // Measured on the button's own label, so the expected frames use the same font as the
        // layout.
        const ui::Size measured = button->titleLabel()->sizeThatFits({});
        // A title measuring zero would make the expected frames meaningless, so a mismatch ends
        // the whole test, later cases included.
        ASSERT_EQ(measured.width > 0, !c.title.empty()) << "a title has a width to place";
        // A null function means the case has no such part to check, as for the button without a
        // picture.
        if (c.pictureFrame) {
            EXPECT_EQ(button->imageView()->frame(), c.pictureFrame(measured));
        }
        if (c.titleFrame) {
            EXPECT_EQ(button->titleLabel()->frame(), c.titleFrame(measured));
        }
    }
}

}  // namespace
