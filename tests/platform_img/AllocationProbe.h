#pragma once

#include <cstddef>

namespace img::test {

// Records the largest single heap allocation made, on any thread, while a probe is alive. It rides on
// AddressSanitizer's allocator hooks, so it only works in sanitized builds: available() says whether it does.
class LargestAllocationProbe {
  public:
    LargestAllocationProbe();
    LargestAllocationProbe(const LargestAllocationProbe&) = delete;
    LargestAllocationProbe& operator=(const LargestAllocationProbe&) = delete;
    ~LargestAllocationProbe();

    static bool available();
    std::size_t largest() const;
};

}  // namespace img::test
