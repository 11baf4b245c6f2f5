#pragma once

#include <cstddef>
#include <cstdint>

// The entry point of a fuzz target, written `LUMESCA_FUZZ_ENTRY(name)(const std::uint8_t* data, std::size_t
// size) { ... }` with the target's name. A fuzzing build makes it libFuzzer's LLVMFuzzerTestOneInput, one
// program per target. The test build replays every target's seeds from one program compiled in a few unity
// batches (a program per target compiled and linked the heavy headers each time); there it is a function
// registered under the target's name.
#ifdef LUMESCA_FUZZ_REPLAY

namespace lumesca::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// Keeps `entry` under `name` for the replay program; two entries of one name end the program at its start.
bool registerEntry(const char* name, Entry entry);
// The entry registered under `name`, or null.
Entry findEntry(const char* name);

}  // namespace lumesca::fuzz

#define LUMESCA_FUZZ_ENTRY(name)                                                    \
    static int lumescaFuzzEntry_##name(const std::uint8_t* data, std::size_t size); \
    [[maybe_unused]] static const bool lumescaFuzzRegistered_##name =               \
        ::lumesca::fuzz::registerEntry(#name, &lumescaFuzzEntry_##name);            \
    static int lumescaFuzzEntry_##name

#else

#define LUMESCA_FUZZ_ENTRY(name) extern "C" int LLVMFuzzerTestOneInput

#endif
