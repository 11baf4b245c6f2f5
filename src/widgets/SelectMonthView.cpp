/*
 * Builds a bar with a month label between two arrow buttons and steps the shown month back and
 * forth within a fixed span. Two values move together: the date on show and an offset that counts
 * months from the starting one, 0 down to kEarliestOffset. Each press changes the offset first,
 * then updates the label if the new offset is in range, sets which arrows are visible and tells
 * the delegate. creatSelectMonthViewItem has to run before a press action, because the label and
 * buttons are null until then.
 */
#include "widgets/SelectMonthView.h"

#include "foundation/DateExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace lumesca {
namespace {

constexpr std::string_view kMonthFormat = "yyyy-MM";

os::Seconds shiftedByMonths(os::Seconds date, int months) {
    // When the shift yields no date, the input comes back unchanged, so callers have a date to
    // show in either case.
    return DateExtensions::dateByAddingMonths(date, months).value_or(date);
}

}  // namespace

void SelectMonthView::creatSelectMonthViewItem() {
    const double width = bounds().width();
    const double height = bounds().height();
    const auto self = selfAs(this);
    setBackgroundColor(ui::Color::white());

    previousMonthBtn_ = ui::make<ui::Button>(ui::Rect{0, 0, kButtonWidth, height});
    previousMonthBtn_->setBackgroundColor(ui::Color::white());
    previousMonthBtn_->setImage(ui::Image::named("select_month_left"));
    previousMonthBtn_->setAccessibilityLabel("上个月");
    previousMonthBtn_->setImageEdgeInsets({10, 30, 10, 0});
    previousMonthBtn_->addAction(ui::ControlEvent::TouchUpInside,
                                 [weak = std::weak_ptr<SelectMonthView>(self)](ui::Control&) {
                                     if (const auto bar = weak.lock()) {
                                         bar->previousMonthBtnAction();
                                     }
                                 });
    addSubview(previousMonthBtn_);

    // The label takes what the two buttons leave: in a bar 320 wide it starts at 50 and is 220
    // wide, which puts the next button at 270.
    currentShowMonth_ = ui::make<ui::Label>(ui::Rect{kButtonWidth, 0, width - 2 * kButtonWidth, height});
    currentShowMonth_->setTextAlignment(ui::TextAlignment::Center);
    currentShowMonth_->setFont(ui::Font::system(14));
    addSubview(currentShowMonth_);

    nextMonthBtn_ =
        ui::make<ui::Button>(ui::Rect{currentShowMonth_->frame().maxX(), 0, kButtonWidth, height});
    nextMonthBtn_->setBackgroundColor(ui::Color::white());
    nextMonthBtn_->setImage(ui::Image::named("select_month_right"));
    nextMonthBtn_->setAccessibilityLabel("下个月");
    nextMonthBtn_->setImageEdgeInsets({10, 0, 10, 30});
    // The bar opens on the current month, offset 0, and there is no later month to go to.
    nextMonthBtn_->setHidden(true);
    nextMonthBtn_->addAction(ui::ControlEvent::TouchUpInside,
                             [weak = std::weak_ptr<SelectMonthView>(self)](ui::Control&) {
                                 if (const auto bar = weak.lock()) {
                                     bar->nextMonthBtnAction();
                                 }
                             });
    addSubview(nextMonthBtn_);

    // The offset and the date must be reset together, since the range checks look only at the
    // offset.
    previousNum_ = 0;
    showMonth(os::now());
}

void SelectMonthView::showMonth(os::Seconds date) {
    currentShowMonthDate_ = date;
    currentShowMonth_->setText(DateExtensions::stringWithFormat(date, kMonthFormat));
}

os::Seconds SelectMonthView::previousMonth(os::Seconds date) {
    return shiftedByMonths(date, -1);
}

os::Seconds SelectMonthView::nextMonth(os::Seconds date) {
    return shiftedByMonths(date, 1);
}

void SelectMonthView::previousMonthBtnAction() {
    --previousNum_;
    const os::Seconds date = previousMonth(currentShowMonthDate_);
    nextMonthBtn_->setHidden(false);
    // From -4 a press gives -5: the month is shown and this arrow disappears. From -5 it would
    // give -6, so the offset is put back to -5 and the label stays as it is.
    if (previousNum_ < kEarliestOffset) {
        previousNum_ = kEarliestOffset;
        previousMonthBtn_->setHidden(true);
    } else {
        previousMonthBtn_->setHidden(previousNum_ == kEarliestOffset);
        showMonth(date);
    }
    if (const auto listener = delegate_.lock()) {
        listener->previousMonthBtnActionSelectMonthViewDelegate(date);
    }
}

void SelectMonthView::nextMonthBtnAction() {
    ++previousNum_;
    previousMonthBtn_->setHidden(false);
    const os::Seconds date = nextMonth(currentShowMonthDate_);
    // From -1 a press gives 0: the month is shown and this arrow is hidden. From 0 it would give
    // 1, which is undone below without touching the label.
    if (previousNum_ <= 0) {
        nextMonthBtn_->setHidden(previousNum_ == 0);
        showMonth(date);
    } else {
        --previousNum_;
        nextMonthBtn_->setHidden(true);
    }
    if (const auto listener = delegate_.lock()) {
        listener->nextMonthBtnActionSelectMonthViewDelegate(date);
    }
}

}  // namespace lumesca
