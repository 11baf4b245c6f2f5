/*
 * Draws a strip of equal columns and turns the end of a touch into a column number. Only the
 * constructor that takes entries asks init for icons and titles; the other two just set a column
 * count. Drawing, separators and touches share columnWidth, so they agree on where a column
 * begins. Icons and the background are found again by tag when reloadMenuImage runs.
 */
#include "classspace/RectViewForMessage.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {
namespace {

constexpr double kRectMenuSeparatorWidth = 0.5;
constexpr double kRectMenuTitleSize = 13;

}  // namespace

// The count is read from arData_, not from the parameter already moved from. This relies on
// arData_ being declared before nSumOfLine_ in the class.
RectViewForMessage::RectViewForMessage(ui::Rect frame, std::vector<Entry> entries, bool showSeparators,
                                       std::string background)
    : ui::Control(frame),
      arData_(std::move(entries)),
      nSumOfLine_(static_cast<int>(arData_.size())),
      bSpera_(showSeparators),
      bgName_(std::move(background)),
      buildColumns_(true) {}

RectViewForMessage::RectViewForMessage(ui::Rect frame, int sumOfLine)
    : ui::Control(frame), nSumOfLine_(sumOfLine + 1) {}

RectViewForMessage::RectViewForMessage(ui::Rect frame) : RectViewForMessage(frame, 0) {}

void RectViewForMessage::init() {
    ui::Control::init();
    if (!buildColumns_) {
        return;
    }
    setBackgroundColor(ui::Color::white());
    // Shows nothing until reloadMenuImage names its picture.
    auto background = ui::make<ui::ImageView>(bounds());
    background->setImage(ui::Image::named(""));
    background->setTag(kBackgroundTag);
    addSubview(background);

    const double width = columnWidth();
    const double height = frame().height();
    // The icon is a square that fits both the column and half the height. A column 80 wide and 60
    // high gives a side of 30 and a unit of 10: the icon spans 10 to 40 and the title fills the
    // rest, 40 to 60.
    const double side = std::min(width, height / 2);
    const double unit = height / 6;
    for (std::size_t index = 0; index < arData_.size(); ++index) {
        const double left = static_cast<double>(index) * width;
        auto icon = ui::make<ui::ImageView>(ui::Rect{left + (width - side) / 2, unit, side, side});
        icon->setImage(ui::Image::named(arData_[index].second));
        icon->setTag(kFirstIconTag + static_cast<int>(index));
        addSubview(icon);
        auto title = ui::make<ui::Label>(ui::Rect{left, icon->frame().maxY(), width - 1, 2 * unit});
        title->setTextAlignment(ui::TextAlignment::Center);
        title->setFont(ui::Font::system(kRectMenuTitleSize));
        title->setText(arData_[index].first);
        addSubview(title);
    }
}

double RectViewForMessage::columnWidth() const {
    // An empty entry list leaves the count at 0, so the whole width is returned instead of
    // dividing by it.
    return nSumOfLine_ > 0 ? frame().width() / nSumOfLine_ : frame().width();
}

void RectViewForMessage::reloadMenuImage() {
    if (const auto background = std::dynamic_pointer_cast<ui::ImageView>(viewWithTag(kBackgroundTag))) {
        background->setImage(ui::Image::named(bgName_));
    }
    for (std::size_t index = 0; index < arData_.size(); ++index) {
        if (const auto icon = std::dynamic_pointer_cast<ui::ImageView>(
                viewWithTag(kFirstIconTag + static_cast<int>(index)))) {
            icon->setImage(ui::Image::named(arData_[index].second));
        }
    }
}

std::vector<double> RectViewForMessage::separatorPositions() const {
    std::vector<double> positions;
    if (!bSpera_ || nSumOfLine_ < 2) {
        return positions;
    }
    // Starts at 1 so that the left edge gets no line: three columns over a width of 300 give 100
    // and 200.
    for (int column = 1; column < nSumOfLine_; ++column) {
        positions.push_back(columnWidth() * column);
    }
    return positions;
}

void RectViewForMessage::drawContent(ui::Canvas& canvas) const {
    for (const double x : separatorPositions()) {
        canvas.fillRect({x, 0, kRectMenuSeparatorWidth, frame().height()}, ui::Color::hex("E6E6E6"));
    }
}

void RectViewForMessage::endTracking(ui::Point location, bool /*inside*/) {
    // The integer part, as the column is read: a touch dragged out of the view gives a column out of range.
    const int column = static_cast<int>(location.x / columnWidth());
    if (const auto listener = delegate.lock()) {
        // Holds the menu until the call returns, because the listener may drop its own reference
        // to it inside press_index.
        const auto keepAlive = selfAs(this);
        listener->press_index(*this, column);
    }
}

}  // namespace lumesca
