#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/os/Clock.h"

namespace lumesca {

// A moment read once in the device's calendar and time zone: the fields that day labels compare. Every
// read of the calendar is a full ICU computation, so a label built for many rows, again at each rebuild,
// keeps these instead of asking the calendar field by field.
struct LocalMoment {
    os::Seconds seconds = 0;
    int32_t era = 0;
    int32_t year = 0;
    int32_t month = 0;       // 1 to 12
    int32_t julianDay = 0;   // the local calendar day, counted continuously: differences are calendar days
    int32_t weekday = 0;     // 1 Sunday to 7 Saturday
    double secondOfDay = 0;  // wall-clock seconds since the local midnight, with the fraction

    // Nothing when the calendar cannot place the moment.
    static std::optional<LocalMoment> at(os::Seconds moment);
    // The time text "yyyy-MM-dd HH:mm:ss" read as LocalTimeUtil::dateFrom reads it.
    static std::optional<LocalMoment> ofTimeText(std::string_view timeText);

    // Monday 1 to Sunday 7.
    int32_t mondayBasedWeekday() const;
    // Whole days from this moment to `later` as the calendar steps them: the calendar days between the
    // two, less one when `later` is earlier in its day than this moment in its own (negative when `later`
    // is the earlier moment).
    int64_t wholeDaysUntil(const LocalMoment& later) const;
};

}  // namespace lumesca
