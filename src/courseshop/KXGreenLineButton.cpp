/*
 * A button whose title, and optional line at the bottom, turn green when it is selected. init sets
 * the title's colour for each state and creates the line; afterwards stateDidChange recolours only
 * the line.
 */
#include "courseshop/KXGreenLineButton.h"

#include "foundation/ColorExpanded.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace lumesca {
namespace {

ui::Color greenLineColor() {
    return ColorExpanded::colorWithHexString(KXGreenLineButton::kGreen).value_or(ui::Color::green());
}

}  // namespace

KXGreenLineButton::KXGreenLineButton(ui::Rect frame, bool needBottomLine)
    : ui::Button(frame), needBottomLine_(needBottomLine) {}

std::shared_ptr<KXGreenLineButton> KXGreenLineButton::initWithFrame_needBottomLine(ui::Rect frame,
                                                                                   bool needBottomLine) {
    return ui::make<KXGreenLineButton>(frame, needBottomLine);
}

void KXGreenLineButton::init() {
    ui::Button::init();
    titleLabel()->setFont(ui::Font::system(13));
    setTitleColor(ui::Color::darkGray());
    setTitleColor(greenLineColor(), ui::ControlState::Selected);
    if (needBottomLine_) {
        // Sits in the last point of the height: in a frame 40 high it covers 39 to 40. The frame
        // is read once, here.
        line_ = ui::make<ui::View>(ui::Rect{0, frame().height() - 1, frame().width(), 1});
        line_->setBackgroundColor(ui::Color::rgb(243, 244, 246));
        addSubview(line_);
    }
}

void KXGreenLineButton::stateDidChange() {
    ui::Button::stateDidChange();
    // There is no line when none was asked for, or before init has created it.
    if (line_) {
        line_->setBackgroundColor(isSelected() ? greenLineColor() : ui::Color::rgb(243, 244, 246));
    }
}

}  // namespace lumesca
