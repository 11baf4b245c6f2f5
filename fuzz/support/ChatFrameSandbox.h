#pragma once

#include <cstdint>
#include <string>

#include "FuzzSandbox.h"
#include "halyard/StandardTime.h"

// A sandbox of the run's own for the files a received chat frame stores, and a fixed kit time, so ids and
// voice names need no session.
class ChatFrameSandbox {
  public:
    explicit ChatFrameSandbox(const std::string& runName) : sandbox_(runName) {
        halyard::setStandardTimeSource([] { return std::int32_t{1500000000}; });
    }

  private:
    FuzzSandbox sandbox_;
};
