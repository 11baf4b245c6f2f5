/*
 * Draws a short text in a rounded pill by sizing two nested subviews, a pill and the label inside
 * it. init creates both, so it must run before any other method here. badgeFrame computes the
 * pill's place from the current text, font, alignment and bounds, and layoutSubviews applies it;
 * setters that affect the size or place lay out at once.
 */
#include "platform/ui/BadgeView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

BadgeView::BadgeView(Rect frame) : View(frame) {}

void BadgeView::init() {
    View::init();
    setBackgroundColor(Color::clear());
    setUserInteractionEnabled(false);
    pill_ = make<View>(Rect{});
    pill_->setBackgroundColor(Color::red());
    pill_->setClipsToBounds(true);
    // Hidden until a layout finds text to show.
    pill_->setHidden(true);
    addSubview(pill_);
    label_ = make<Label>(Rect{});
    label_->setTextColor(Color::white());
    label_->setFont(Font::system(11));
    label_->setTextAlignment(TextAlignment::Center);
    label_->setBackgroundColor(Color::clear());
    pill_->addSubview(label_);
}

const std::string& BadgeView::badgeText() const {
    return label_->text();
}

void BadgeView::setBadgeText(std::string text) {
    label_->setText(std::move(text));
    setNeedsLayout();
    layoutSubviews();
}

void BadgeView::setBadgeFont(const Font& font) {
    label_->setFont(font);
    layoutSubviews();
}

void BadgeView::setBadgeTextColor(const Color& color) {
    label_->setTextColor(color);
}

void BadgeView::setBadgeColor(const Color& color) {
    pill_->setBackgroundColor(color);
}

void BadgeView::setBadgeAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    layoutSubviews();
}

Rect BadgeView::badgeFrame() const {
    if (label_->text().empty()) {
        return {};
    }
    const double height = bounds().height();
    // The pill is at least a circle: at height 18, a text 6.3 wide needs 7 + 8 = 15 and gets 18,
    // while one 20.2 wide gets 21 + 8 = 29.
    const double width =
        std::max(height, std::ceil(TextMetrics::singleLineWidth(label_->text(), label_->font())) + 2 * kHorizontalPadding);
    const double boundsWidth = bounds().width();
    double x = 0;
    if (alignment_ == TextAlignment::Right) {
        // Text too wide for the bounds makes x negative, so the pill grows out past the left edge.
        x = boundsWidth - width;
    } else if (alignment_ == TextAlignment::Center) {
        x = (boundsWidth - width) / 2;
    }
    return {x, 0, width, height};
}

void BadgeView::layoutSubviews() {
    View::layoutSubviews();
    const Rect pill = badgeFrame();
    pill_->setHidden(pill.width() <= 0);
    pill_->setFrame(pill);
    pill_->setCornerRadius(pill.height() / 2);
    // The label is the pill's child, so its origin is zero, not the pill's x.
    label_->setFrame({0, 0, pill.width(), pill.height()});
}

}  // namespace ui
