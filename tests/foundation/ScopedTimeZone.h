/*
 * The constructor remembers the shared device's zone before replacing it and the destructor puts
 * it back, so nested scopes must end in reverse order.
 */
#pragma once

#include <string>

#include "platform/os/Device.h"

namespace lumesca::test {

// Sets the device's time zone for one scope.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(std::string zone) : previous_(os::Device::current().timeZone()) {
        os::Device::current().setTimeZone(std::move(zone));
    }
    // A copy would restore the old zone a second time, possibly over a newer one.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
    ~ScopedTimeZone() { os::Device::current().setTimeZone(previous_); }

  private:
    std::string previous_;
};

}  // namespace lumesca::test
