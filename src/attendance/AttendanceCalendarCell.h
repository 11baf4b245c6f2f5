#pragma once

#include <memory>

#include "platform/sdk/CalendarCell.h"
#include "platform/ui/Image.h"

namespace ui {
class ImageView;
}

namespace lumesca {

// A day of the attendance calendar: the calendar's day cell with the day's attendance mark in its
// bottom-right quarter, the day number kept clear of it. Main thread only.
class AttendanceCalendarCell : public sdk::CalendarCell {
  public:
    void init() override;
    void layoutSubviews() override;

    // The mark to show: none on a day of the neighbouring months, else leaveSignImage.
    ui::ImagePtr setImageForleaveSignImageView() const;
    // Whether the day lies at least one whole second ahead.
    bool isGreaterThanToday() const;

    std::shared_ptr<ui::ImageView> leaveSignImageView;
    ui::ImagePtr leaveSignImage;
};

}  // namespace lumesca
