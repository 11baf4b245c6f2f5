#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace os {

// The one source of randomness (request tokens, identifiers, jitter), so tests can make it reproducible.

// A uniformly drawn number in [0, bound); 0 when bound is 0.
std::uint32_t randomBelow(std::uint32_t bound);

// `count` random bytes: from the operating system's cryptographic generator in production, from the test
// source (one draw below 256 per byte) when one is set.
std::string randomBytes(std::size_t count);

// A test source answers a draw below `bound`; answers at or above the bound are folded into range.
using RandomSource = std::function<std::uint32_t(std::uint32_t bound)>;

// A fixed-seed generator: the same seed gives the same numbers and bytes on every run.
void useSeededRandom(std::uint64_t seed);
void setRandomSource(RandomSource source);
// Back to the production source.
void restoreRandomSource();

}  // namespace os
