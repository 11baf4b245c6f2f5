/*
 * Keeps the size of the largest allocation in one process-wide atomic, written by a sanitizer hook
 * and read through the probe. Constructing a probe installs the hook if needed, clears the maximum
 * and then starts counting; destroying it stops the counting. Because the state is shared, two
 * probes alive together would reset and disarm each other.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <mutex>

#include "support/AddressSanitizer.h"

#ifdef LUMESCA_ADDRESS_SANITIZER
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace img::test {
namespace {

// The hooks are process-wide and cannot be removed, so they stay installed and only count while armed.
std::atomic<bool> probeArmed{false};
std::atomic<std::size_t> largestSeen{0};

// Runs inside the allocator, so it must not allocate: that would call it again.
[[maybe_unused]] void recordAllocation(const volatile void*, std::size_t size) {
    if (!probeArmed.load(std::memory_order_relaxed)) {
        return;
    }
    std::size_t seen = largestSeen.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop goes on just while this size is still the
    // larger. If 300 and 200 race, 300 remains in either order.
    while (size > seen && !largestSeen.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

[[maybe_unused]] void ignoreFree(const volatile void*) {}

}  // namespace

bool LargestAllocationProbe::available() {
#ifdef LUMESCA_ADDRESS_SANITIZER
    // The static makes the installation run once, even with several threads calling; a failed one
    // stays false.
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(recordAllocation, ignoreFree) != 0;
    return installed;
#else
    return false;
#endif
}

LargestAllocationProbe::LargestAllocationProbe() {
    available();
    // Cleared before arming, so a size recorded by another thread is not wiped.
    largestSeen = 0;
    probeArmed = true;
}

LargestAllocationProbe::~LargestAllocationProbe() {
    probeArmed = false;
}

std::size_t LargestAllocationProbe::largest() const {
    return largestSeen.load();
}

}  // namespace img::test
