/*
 * Builds the views of one calendar day once, in init, and places them anew on each layout from the
 * cell's size and whether a subtitle shows. The order of adding is the order of drawing, so the
 * background shape lies under the number. The calendar fills in the date and the labels; the
 * layout reads only what is set by then.
 */
#include "platform/sdk/CalendarCell.h"

#include <algorithm>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace sdk {
namespace {

constexpr double kEventDotSide = 5;
// The share of the cell's height the number takes when there is no subtitle.
constexpr double kTitleShare = 5.0 / 6.0;

}  // namespace

void CalendarCell::init() {
    Control::init();
    background_ = ui::make<ui::View>();
    // Touches pass through the shape to the cell, which is the control that handles them.
    background_->setUserInteractionEnabled(false);
    addSubview(background_);
    title_ = ui::make<ui::Label>();
    title_->setTextAlignment(ui::TextAlignment::Center);
    title_->setUserInteractionEnabled(false);
    addSubview(title_);
    subtitle_ = ui::make<ui::Label>();
    subtitle_->setTextAlignment(ui::TextAlignment::Center);
    subtitle_->setFont(ui::Font::system(10));
    subtitle_->setUserInteractionEnabled(false);
    addSubview(subtitle_);
    image_ = ui::make<ui::ImageView>();
    image_->setContentMode(ui::ContentMode::ScaleAspectFit);
    image_->setUserInteractionEnabled(false);
    addSubview(image_);
    event_ = ui::make<ui::View>();
    event_->setCornerRadius(kEventDotSide / 2);
    event_->setHidden(true);
    addSubview(event_);
}

bool CalendarCell::hasSubtitle() const {
    return !subtitle_->text().empty() && !subtitle_->isHidden();
}

void CalendarCell::setFillsWholeCell(bool whole) {
    wholeCell_ = whole;
    // The shape's frame and corners are worked out only in layoutSubviews, so a change needs a new
    // layout.
    setNeedsLayout();
}

// Only stores the facts of the day; labels, colours and layout are left untouched.
void CalendarCell::setDay(os::Seconds date, bool placeholder, bool today, bool weekend) {
    date_ = date;
    placeholder_ = placeholder;
    today_ = today;
    weekend_ = weekend;
}

void CalendarCell::layoutSubviews() {
    const double width = bounds().width();
    const double height = bounds().height();
    if (hasSubtitle()) {
        // In a cell 40 high the number spans 6 to 24 and the subtitle 24 to 34.
        title_->setFrame({0, height * 0.15, width, height * 0.45});
        subtitle_->setFrame({0, height * 0.6, width, height * 0.25});
    } else {
        title_->setFrame({0, 0, width, height * kTitleShare});
        subtitle_->setFrame({0, height * kTitleShare, width, 0});
    }
    if (wholeCell_) {
        background_->setFrame(bounds());
        background_->setCornerRadius(0);
    } else {
        // Uses the title's frame, so that must be set first. With no subtitle, a cell 50 wide and
        // 40 high has a title 33.3 high, giving a circle of 30 at x = 10.
        const double diameter = std::min(width, title_->frame().height()) * 0.9;
        background_->setFrame({(width - diameter) / 2,
                               title_->frame().y() + (title_->frame().height() - diameter) / 2, diameter,
                               diameter});
        background_->setCornerRadius(diameter / 2);
    }
    image_->setFrame({0, height * kTitleShare, width, height * (1 - kTitleShare)});
    // The dot is centred 2 points above the bottom edge: at y = 33 in a cell 40 high.
    event_->setFrame({(width - kEventDotSide) / 2, height - kEventDotSide - 2, kEventDotSide, kEventDotSide});
}

std::string CalendarCell::displayedText() const {
    return title_->isHidden() ? std::string() : title_->text();
}

}  // namespace sdk
