#pragma once

#include <cstdint>

// Stand-in for the platform's random source until it lands: one seedable generator for the tokens.
namespace lumesca::detail {

// A uniform draw in [0, bound); 0 when bound is 0.
std::uint32_t randomBelow(std::uint32_t bound);
// Makes later draws reproducible (tests).
void useSeededRandom(std::uint64_t seed);

}  // namespace lumesca::detail
