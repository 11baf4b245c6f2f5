#pragma once

#include <atomic>
#include <string_view>

namespace vtre {

// The SDK's console messages, printed only while logging is switched on (it starts off). One switch for
// the process; safe from any thread.
class VTRELog {
  public:
    static VTRELog& shared();

    void setEnabled(bool enabled) { enabled_.store(enabled, std::memory_order_relaxed); }
    bool isEnabled() const { return enabled_.load(std::memory_order_relaxed); }

    // Prints `message` through the app's logger when logging is on.
    void print(std::string_view message) const;

  private:
    VTRELog() = default;

    std::atomic<bool> enabled_{false};
};

}  // namespace vtre
