#pragma once

#include <ctime>
#include <string>

#include "foundation/DeviceLocale.h"
#include "support/ManualClockFixture.h"

namespace lumesca::test {

// A manual clock on a device set to China's time zone (UTC+8, no daylight saving since 1991) and a
// locale of the test's choosing, restored afterwards.
class DeviceZoneFixture : public ManualClockFixture {
  protected:
    void SetUp() override {
        ManualClockFixture::SetUp();
        savedZone_ = DeviceLocale::timeZoneId();
        savedLocale_ = DeviceLocale::localeId();
        ASSERT_TRUE(DeviceLocale::setTimeZoneId("Asia/Shanghai"));
        ASSERT_TRUE(DeviceLocale::setLocaleId("en_US"));
    }

    void TearDown() override {
        DeviceLocale::setTimeZoneId(savedZone_);
        DeviceLocale::setLocaleId(savedLocale_);
        ManualClockFixture::TearDown();
    }

    // A wall-clock time in Shanghai, computed without the code under test.
    static os::Seconds shanghai(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        fields.tm_sec = second;
        return static_cast<os::Seconds>(timegm(&fields)) - 8 * 3600.0;
    }

    void setNow(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        clock().set(shanghai(year, month, day, hour, minute, second));
    }

  private:
    std::string savedZone_;
    std::string savedLocale_;
};

}  // namespace lumesca::test
