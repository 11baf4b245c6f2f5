/*
 * Draws a line under a label's text and lays a transparent control behind it to take presses. The
 * control is created by the first setShouldUnderline(true), so that call must come before
 * addTarget_action, which otherwise does nothing. Layout keeps the control as large as the label.
 */
#include "widgets/UnderLineLabel.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/TextMetrics.h"

namespace lumesca {

void UnderLineLabel::setShouldUnderline(bool shouldUnderline) {
    shouldUnderline_ = shouldUnderline;
    // The control is made once and kept, with its actions, when the underline is switched off;
    // that only stops the line being drawn.
    if (shouldUnderline_ && !actionView_) {
        actionView_ = ui::make<ui::Control>(bounds());
        actionView_->setBackgroundColor(ui::Color::clear());
        // The label owns the control, which owns this handler, so a strong capture would form a
        // cycle.
        const std::weak_ptr<UnderLineLabel> weak = selfAs(this);
        actionView_->addTarget(this, ui::ControlEvent::TouchDown, [weak](ui::Control& control) {
            if (const auto label = weak.lock()) {
                control.setBackgroundColor(label->highlightedColor);
            }
        });
        actionView_->addTarget(this,
                               ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside |
                                   ui::ControlEvent::TouchDragOutside | ui::ControlEvent::TouchCancel,
                               [](ui::Control& control) { control.setBackgroundColor(ui::Color::clear()); });
        insertSubview(actionView_, 0);
        setUserInteractionEnabled(true);
    }
    setNeedsLayout();
}

void UnderLineLabel::addTarget_action(const void* target, ui::Control::Action action) {
    if (actionView_) {
        actionView_->addTarget(target, ui::ControlEvent::TouchUpInside, std::move(action));
    }
}

void UnderLineLabel::setText_andCenter(const std::string& text, ui::Point center) {
    setText(text);
    setNumberOfLines(0);
    const double width = std::min(ui::TextMetrics::singleLineWidth(text, font()), kCentringWidth);
    setFrame({frame().origin, {width, ui::TextMetrics::lineHeight(font())}});
    setCenter(center);
}

void UnderLineLabel::layoutSubviews() {
    ui::Label::layoutSubviews();
    if (actionView_) {
        actionView_->setFrame(bounds());
    }
}

void UnderLineLabel::drawContent(ui::Canvas& canvas) const {
    ui::Label::drawContent(canvas);
    if (!shouldUnderline_) {
        return;
    }
    const ui::Rect area = bounds();
    const double textWidth = std::min(ui::TextMetrics::singleLineWidth(text(), font()), area.width());
    canvas.fillRect({0, area.height() - kUnderlineWidth, textWidth, kUnderlineWidth}, textColor());
}

}  // namespace lumesca
