/*
 * Builds a row of two arrow buttons with a title between them and passes their taps to a delegate.
 * The row is laid out once, during init, and the title's text is left to the owner. The delegate
 * is held weakly, so a tap after it has gone does nothing.
 */
#include "attendance/LCCalendarSelectorHeader.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace lumesca {

void LCCalendarSelectorHeader::init() {
    ui::View::init();
    initialize();
}

void LCCalendarSelectorHeader::initialize() {
    // The size is read once here, so the header has to be made with its final frame.
    const auto size = bounds().size;
    const double side = size.height;
    const auto makeArrow = [this, side](double x, const char* image, const char* spokenName,
                                        void (LCCalendarSelectorHeader::*action)(ui::Control&)) {
        auto button = ui::make<ui::Button>(ui::Rect{x, 0, side, side});
        button->setImage(ui::Image::named(image));
        button->setAccessibilityLabel(spokenName);
        button->setTitleColor(ui::Color::black());
        button->setBackgroundColor(ui::Color::clear());
        button->addTarget(selfAs(this), action, ui::ControlEvent::TouchUpInside);
        addSubview(button);
        return button;
    };
    perviousMothBtn =
        makeArrow(0, "arrow_previous_image", "上个月", &LCCalendarSelectorHeader::perviousMothBtnAction);
    // At 320 by 40 the label starts at 40 and is 240 wide, and the next arrow starts at 280. The
    // lower bound of 0 keeps the width from going negative in a header narrower than two arrows.
    currentShowDate = ui::make<ui::Label>(ui::Rect{side, 0, std::max(0.0, size.width - 2 * side), side});
    currentShowDate->setTextAlignment(ui::TextAlignment::Center);
    addSubview(currentShowDate);
    nextMonthBtn = makeArrow(std::max(0.0, size.width - side), "arrow_next_image", "下个月",
                             &LCCalendarSelectorHeader::nextMonthBtnAction);
}

void LCCalendarSelectorHeader::perviousMothBtnAction(ui::Control& sender) {
    if (const auto listener = delegate.lock()) {
        listener->perviousMothBtnActionLCCalendarSelectorHeaderDelegate(sender);
    }
}

void LCCalendarSelectorHeader::nextMonthBtnAction(ui::Control& sender) {
    if (const auto listener = delegate.lock()) {
        listener->nextMothBtnActionLCCalendarSelectorHeaderDelegate(sender);
    }
}

}  // namespace lumesca
