#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/os/Clock.h"

namespace sdk {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    bool operator==(const CivilDate&) const = default;
};

// Day and month arithmetic on the Gregorian calendar in one time zone (the device's by default), for the
// month calendar. Moments are seconds since 1970 on the process clock's scale; a day is named by the moment
// it starts. Not thread-safe: one per view.
class CalendarDays {
  public:
    explicit CalendarDays(const std::string& timeZoneId);
    CalendarDays();  // the device's time zone
    CalendarDays(const CalendarDays&) = delete;
    CalendarDays& operator=(const CalendarDays&) = delete;
    ~CalendarDays();

    const std::string& timeZoneId() const { return zone_; }

    os::Seconds startOfDay(os::Seconds moment) const;
    os::Seconds startOfMonth(os::Seconds moment) const;
    os::Seconds addingDays(os::Seconds moment, int days) const;
    os::Seconds addingMonths(os::Seconds moment, int months) const;
    // The start of that day; out-of-range parts roll over (month 13 is January of the next year).
    os::Seconds dayStart(int year, int month, int day) const;

    CivilDate civil(os::Seconds moment) const;
    // 1 for Sunday to 7 for Saturday.
    int weekday(os::Seconds moment) const;
    int daysInMonth(os::Seconds moment) const;
    bool isSameDay(os::Seconds first, os::Seconds second) const;
    bool isSameMonth(os::Seconds first, os::Seconds second) const;

    // The one-character weekday names of the device's language, Sunday first ("日", "一", ... in Chinese).
    static std::vector<std::string> weekdaySymbols(const std::string& locale);

  private:
    void setMoment(os::Seconds moment) const;
    os::Seconds moment() const;

    struct Engine;  // the calendar library's calendar, holding the moment being worked on

    std::string zone_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace sdk
