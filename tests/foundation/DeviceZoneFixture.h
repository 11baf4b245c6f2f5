#pragma once

#include <ctime>

#include "platform/os/Device.h"
#include "support/ManualClockFixture.h"
#include "support/SandboxFixture.h"

namespace lumesca::test {

// A manual clock and a fresh sandbox on a device set to China's time zone (UTC+8, no daylight saving since
// 1991) and the US English locale, so that texts in the device's locale differ from the Chinese ones.
class DeviceZoneFixture : public ManualClockFixture {
  protected:
    void SetUp() override {
        ManualClockFixture::SetUp();
        os::Device::current().setTimeZone("Asia/Shanghai");
        os::Device::current().setLocale("en_US");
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
    ScopedSandbox sandbox_;  // also brings the device facts back to their defaults afterwards
};

}  // namespace lumesca::test
