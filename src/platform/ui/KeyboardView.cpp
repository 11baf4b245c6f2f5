/*
 * Builds a still picture of the standard keyboard from plain views and labels. init derives the
 * measures from the bounds, adds a lip and a label for each key, and keeps the frames of shift and
 * delete. Those two have empty labels; drawAboveSubviews strokes their symbols from the kept
 * frames, so init has to run first.
 */
#include "platform/ui/KeyboardView.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace ui {
namespace {

// The phone's light keyboard: its ground, the keys, their lip and the function keys' darker grey.
const Color kKeyboardGround = Color::rgb(209, 213, 219);
const Color kKeyboardKey = Color::white();
const Color kKeyboardKeyLip = Color::rgb(137, 139, 143);
const Color kKeyboardFunctionKey = Color::rgb(172, 179, 188);
const Color kKeyboardInk = Color::black();

// The first row sets the width of a letter key for all three, so it has to stay the longest: a
// longer row below would run past the side margins.
constexpr std::array<std::string_view, 3> kKeyboardLetterRows{"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr double kKeyboardSideMargin = 3;
constexpr double kKeyboardKeyGap = 6;
constexpr double kKeyboardCornerRadius = 5;
constexpr double kKeyboardLetterSize = 22;
constexpr double kKeyboardWordSize = 16;
// Of each row's height, the key takes this much; the rest is the gap above it.
constexpr double kKeyboardKeyShare = 0.78;
constexpr double kKeyboardFunctionKeyShare = 1.35;  // shift and delete, in letter-key widths
constexpr double kKeyboardReturnShare = 2.6;        // return, in letter-key widths

// The lip is the same rounded rectangle one point lower. It is added before the key, which then
// covers all of it but the bottom edge.
void keyboardAddKey(View& keyboard, const Rect& frame, std::string_view title, const Color& ground, double size) {
    auto lip = make<View>(Rect{frame.x(), frame.y() + 1, frame.width(), frame.height()});
    lip->setBackgroundColor(kKeyboardKeyLip);
    lip->setCornerRadius(kKeyboardCornerRadius);
    keyboard.addSubview(lip);
    auto key = make<Label>(frame);
    key->setBackgroundColor(ground);
    key->setCornerRadius(kKeyboardCornerRadius);
    key->setText(std::string(title));
    key->setFont(Font::system(size));
    key->setTextColor(kKeyboardInk);
    key->setTextAlignment(TextAlignment::Center);
    keyboard.addSubview(key);
}

}  // namespace

void KeyboardView::init() {
    View::init();
    setBackgroundColor(kKeyboardGround);
    setUserInteractionEnabled(false);
    const Size size = bounds().size;
    // Four rows share the height: of 216 points each gets 54, the key taking 54 * 0.78 = 42.12 and
    // the gap 11.88.
    const double rowHeight = size.height / 4;
    const double keyHeight = rowHeight * kKeyboardKeyShare;
    const double gapAbove = rowHeight - keyHeight;
    // What the two margins and nine gaps leave is split among ten keys: at 320 points wide, (320 -
    // 6 - 54) / 10 = 26.
    const double letterWidth =
        (size.width - 2 * kKeyboardSideMargin - (kKeyboardLetterRows[0].size() - 1) * kKeyboardKeyGap) /
        static_cast<double>(kKeyboardLetterRows[0].size());
    // Half the gap goes above the key and half below it, so at 216 points high the first two rows
    // start at 5.94 and 59.94.
    const auto rowTop = [&](int row) { return row * rowHeight + gapAbove / 2; };
    // Each letter row is centred; the last leaves room for shift and delete at its ends.
    for (std::size_t row = 0; row < kKeyboardLetterRows.size(); ++row) {
        const auto letters = kKeyboardLetterRows[row];
        // Each letter is counted with a gap after it and the last gap is taken off again. At 320
        // points wide, nine letters take 9 * 32 - 6 = 282, so the second row starts at 19.
        const double width = static_cast<double>(letters.size()) * (letterWidth + kKeyboardKeyGap) - kKeyboardKeyGap;
        double x = (size.width - width) / 2;
        for (const char letter : letters) {
            // The string_view points at the loop's own char and gives the length 1, as no
            // terminator follows it. keyboardAddKey copies it into a string before the char goes
            // away.
            keyboardAddKey(*this, {x, rowTop(static_cast<int>(row)), letterWidth, keyHeight},
                           std::string_view(&letter, 1), kKeyboardKey, kKeyboardLetterSize);
            x += letterWidth + kKeyboardKeyGap;
        }
    }
    // At 320 points wide this is 35.1, so shift ends at 38.1, clear of the third letter row, which
    // starts at 51.
    const double functionWidth = letterWidth * kKeyboardFunctionKeyShare;
    shiftKey_ = {kKeyboardSideMargin, rowTop(2), functionWidth, keyHeight};
    deleteKey_ = {size.width - kKeyboardSideMargin - functionWidth, rowTop(2), functionWidth, keyHeight};
    keyboardAddKey(*this, shiftKey_, "", kKeyboardFunctionKey, kKeyboardWordSize);
    keyboardAddKey(*this, deleteKey_, "", kKeyboardFunctionKey, kKeyboardWordSize);
    // The bottom row: "123", the space bar and return.
    const double returnWidth = letterWidth * kKeyboardReturnShare;
    const double spaceX = kKeyboardSideMargin + functionWidth + kKeyboardKeyGap;
    const double returnX = size.width - kKeyboardSideMargin - returnWidth;
    keyboardAddKey(*this, {kKeyboardSideMargin, rowTop(3), functionWidth, keyHeight}, "123", kKeyboardFunctionKey,
                   kKeyboardWordSize);
    // The space bar takes whatever lies between its neighbours: at 320 points wide it runs from
    // 44.1 to 243.4, a gap short of return at 249.4.
    keyboardAddKey(*this, {spaceX, rowTop(3), returnX - kKeyboardKeyGap - spaceX, keyHeight}, "空格", kKeyboardKey,
                   kKeyboardWordSize);
    keyboardAddKey(*this, {returnX, rowTop(3), returnWidth, keyHeight}, "换行", kKeyboardFunctionKey,
                   kKeyboardWordSize);
}

// The symbols must come after the subviews, since the key labels have a solid ground that would
// cover them. Their offsets are shares of the key's height, so they grow with the keyboard while
// the stroke stays 1.5 points wide.
void KeyboardView::drawAboveSubviews(Canvas& canvas) const {
    constexpr double kStroke = 1.5;
    // Shift: an upward arrow, its head over a stem.
    const Point top{shiftKey_.midX(), shiftKey_.y() + shiftKey_.height() * 0.25};
    // The same length is used sideways and downwards, which sets the strokes of the arrow's head
    // at 45 degrees.
    const double half = shiftKey_.height() * 0.22;
    const double shoulder = top.y + half;
    const double foot = shiftKey_.y() + shiftKey_.height() * 0.75;
    canvas.strokeLine(top, {top.x - half, shoulder}, kStroke, kKeyboardInk);
    canvas.strokeLine(top, {top.x + half, shoulder}, kStroke, kKeyboardInk);
    canvas.strokeLine({top.x, top.y}, {top.x, foot}, kStroke, kKeyboardInk);
    // Delete: a tag pointing left with a cross in it.
    const double tagHalf = deleteKey_.height() * 0.2;
    const Point middle{deleteKey_.midX(), deleteKey_.midY()};
    // The outline reaches from 1.8 tagHalf left of the middle to 1.6 right of it. With a key 42.12
    // high, tagHalf is about 8.4 and the tag about 28.6 wide, which fits the 35.1 wide key.
    const Point tip{middle.x - tagHalf * 1.8, middle.y};
    const Point upperLeft{middle.x - tagHalf * 0.8, middle.y - tagHalf};
    const Point lowerLeft{middle.x - tagHalf * 0.8, middle.y + tagHalf};
    const Point upperRight{middle.x + tagHalf * 1.6, middle.y - tagHalf};
    const Point lowerRight{middle.x + tagHalf * 1.6, middle.y + tagHalf};
    canvas.strokeLine(tip, upperLeft, kStroke, kKeyboardInk);
    canvas.strokeLine(tip, lowerLeft, kStroke, kKeyboardInk);
    canvas.strokeLine(upperLeft, upperRight, kStroke, kKeyboardInk);
    canvas.strokeLine(lowerLeft, lowerRight, kStroke, kKeyboardInk);
    canvas.strokeLine(upperRight, lowerRight, kStroke, kKeyboardInk);
    const double cross = tagHalf * 0.5;
    // The cross sits in the middle of the tag's square part, not of the key: halfway between -0.8
    // and 1.6 is 0.4.
    const Point centre{middle.x + tagHalf * 0.4, middle.y};
    canvas.strokeLine({centre.x - cross, centre.y - cross}, {centre.x + cross, centre.y + cross}, kStroke,
                      kKeyboardInk);
    canvas.strokeLine({centre.x - cross, centre.y + cross}, {centre.x + cross, centre.y - cross}, kStroke,
                      kKeyboardInk);
}

}  // namespace ui
