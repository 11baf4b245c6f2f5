#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextStyle.h"

namespace ui {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

// Picks a moment (seconds since 1970 on the process clock's scale) within optional bounds. A person's
// choice is kept within the bounds and reported as ValueChanged.
class DatePicker : public Control {
  public:
    explicit DatePicker(Rect frame = {});

    DatePickerMode mode() const { return mode_; }
    void setMode(DatePickerMode mode) { mode_ = mode; }
    os::Seconds date() const { return date_; }
    void setDate(os::Seconds date, bool animated = false);
    const std::optional<os::Seconds>& minimumDate() const { return minimum_; }
    void setMinimumDate(std::optional<os::Seconds> date);
    const std::optional<os::Seconds>& maximumDate() const { return maximum_; }
    void setMaximumDate(std::optional<os::Seconds> date);
    // The zone whose days and hours the wheels show, such as "GMT"; empty for the device's.
    const std::string& timeZone() const { return timeZone_; }
    void setTimeZone(std::string zone) { timeZone_ = std::move(zone); }
    int minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(int minutes) { minuteInterval_ = minutes > 0 ? minutes : 1; }

    // A person turning the wheels to `date`.
    void pick(os::Seconds date);

    // A row of a wheel as drawn: its wheel (from the left), how many rows it lies below the chosen one (above
    // it when negative), its title and where it shows in the picker.
    struct WheelRow {
        int wheel = 0;
        int offset = 0;
        std::string title;
        Rect frame;
        TextAlignment alignment = TextAlignment::Center;
    };
    // The rows the wheels show whole, wheel by wheel from the left, each from the top.
    std::vector<WheelRow> wheelRows() const;
    // A person turning one wheel by `rows` (positive: the rows below come to the middle), the others keeping
    // their values: a wheel of hours or minutes turns round without moving the day. False for no such wheel.
    bool turnWheel(int wheel, int rows);

    // The wheels as the phone draws them, in the picker's zone: for a date and time the day ("今天" for
    // today, else "M月d日 周X"), the hour and the minute; for a date the year, month and day; for a time the
    // hour and minute. Each wheel's chosen row lies in the middle between two hairlines, its neighbours above
    // and below it in grey.
    void drawContent(Canvas& canvas) const override;

  private:
    os::Seconds clamp(os::Seconds date) const;

    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    os::Seconds date_;
    std::optional<os::Seconds> minimum_;
    std::optional<os::Seconds> maximum_;
    std::string timeZone_;
    int minuteInterval_ = 1;
};

}  // namespace ui
