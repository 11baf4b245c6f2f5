#pragma once

#include <memory>

#include <unicode/timezone.h>

namespace lumesca::test {

// Sets the device's time zone for one scope.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* id) : previous_(icu::TimeZone::createDefault()) {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(id));
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
    ~ScopedTimeZone() { icu::TimeZone::adoptDefault(previous_.release()); }

  private:
    std::unique_ptr<icu::TimeZone> previous_;
};

}  // namespace lumesca::test
