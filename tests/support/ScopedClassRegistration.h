#pragma once

#include <optional>
#include <string>

#include "platform/ui/ClassRegistry.h"

namespace lumesca::test {

// Registers a stand-in under a class name for as long as it lives (a screen that another issue builds, or
// one a test wants to watch), then puts back whatever was registered before, or nothing.
class ScopedClassRegistration {
  public:
    ScopedClassRegistration(std::string name, ui::ClassRegistry::Factory factory);
    ScopedClassRegistration(const ScopedClassRegistration&) = delete;
    ScopedClassRegistration& operator=(const ScopedClassRegistration&) = delete;
    ~ScopedClassRegistration();

  private:
    std::string name_;
    std::optional<ui::ClassRegistry::Factory> previous_;
};

}  // namespace lumesca::test
