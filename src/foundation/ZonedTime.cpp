/*
 * Converts a moment in UTC seconds to calendar and clock fields in a named time zone. The zone
 * comes from a shared cache, its offset is added to the moment, and the sum is split into a day
 * number and a time of day.
 */
#include "foundation/ZonedTime.h"

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include <unicode/timezone.h>

#include "platform/os/Device.h"

namespace lumesca {
namespace {

// ICU zones are costly to build and safe to share for reading, so each id is built once.
class TimeZoneCache {
  public:
    static TimeZoneCache& shared() {
        static TimeZoneCache instance;
        return instance;
    }

    const icu::TimeZone& zone(std::string_view id) {
        std::lock_guard guard(mutex_);
        auto found = zones_.find(id);
        if (found == zones_.end()) {
            std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(
                icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), id.size()))));
            // ICU answers an id it does not know with its unknown zone, not with null. The GMT
            // copy is stored under the requested id, so that id is not looked up in ICU again.
            if (!zone || *zone == icu::TimeZone::getUnknown()) {
                zone.reset(icu::TimeZone::getGMT()->clone());
            }
            found = zones_.emplace(std::string(id), std::move(zone)).first;
        }
        // The reference outlives the lock because map entries do not move and none is ever
        // removed.
        return *found->second;
    }

  private:
    std::mutex mutex_;  // guards zones_
    std::map<std::string, std::unique_ptr<icu::TimeZone>, std::less<>> zones_;
};

}  // namespace

CivilTime civilTime(double moment, std::string_view timeZoneId) {
    // Rounding down, not toward zero, keeps moments before 1970 in the right millisecond.
    const double utcMilliseconds = std::floor(moment * 1000.0);
    std::int32_t rawOffset = 0;
    std::int32_t dstOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The false marks the time as UTC, not local.
    TimeZoneCache::shared().zone(timeZoneId).getOffset(utcMilliseconds, false, rawOffset, dstOffset, status);
    if (U_FAILURE(status)) {
        rawOffset = 0;
        dstOffset = 0;
    }
    const auto local = static_cast<std::int64_t>(utcMilliseconds) + rawOffset + dstOffset;
    constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
    std::int64_t dayNumber = local / kMillisecondsPerDay;
    std::int64_t ofDay = local % kMillisecondsPerDay;
    // Division truncates toward zero, so times before 1970 need a step back: -1 ms becomes day -1
    // at 86,399,999 ms, which is 1969-12-31 23:59:59.999.
    if (ofDay < 0) {
        ofDay += kMillisecondsPerDay;
        --dayNumber;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{dayNumber}}};
    CivilTime civil;
    civil.year = static_cast<int>(date.year());
    civil.month = static_cast<unsigned>(date.month());
    civil.day = static_cast<unsigned>(date.day());
    civil.hour = static_cast<int>(ofDay / 3'600'000);
    civil.minute = static_cast<int>(ofDay / 60'000 % 60);
    civil.second = static_cast<int>(ofDay / 1000 % 60);
    civil.millisecond = static_cast<int>(ofDay % 1000);
    return civil;
}

std::string deviceTimeZoneId() {
    return os::Device::current().timeZone();
}

}  // namespace lumesca
