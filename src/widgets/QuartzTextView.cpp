/*
 * Fixes the view's look once in init and paints the picture in drawContent, after the base class
 * has drawn its content, so the picture lies on top.
 */
#include "widgets/QuartzTextView.h"

#include "platform/ui/Canvas.h"

namespace lumesca {

void QuartzTextView::init() {
    ui::TextView::init();
    setBackgroundColor(ui::Color::blue());
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    setEditable(false);
    setFont(ui::Font::system(15));
}

void QuartzTextView::drawContent(ui::Canvas& canvas) const {
    ui::TextView::drawContent(canvas);
    if (const auto smile = ui::Image::named("smile")) {
        canvas.drawImage({0, 0, 10, 10}, *smile);
    }
}

}  // namespace lumesca
