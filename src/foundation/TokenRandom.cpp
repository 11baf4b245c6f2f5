/*
 * Draws bounded random numbers from one process-wide generator, whose lock is held for each draw
 * and each reseeding.
 */
#include "foundation/TokenRandom.h"

#include <mutex>
#include <random>

namespace lumesca::detail {
namespace {

struct TokenGenerator {
    std::mutex mutex;  // guards engine
    std::mt19937_64 engine{std::random_device{}()};
};

TokenGenerator& tokenGenerator() {
    static TokenGenerator instance;
    return instance;
}

}  // namespace

std::uint32_t randomBelow(std::uint32_t bound) {
    if (bound == 0) {
        return 0;
    }
    auto& generator = tokenGenerator();
    std::lock_guard guard(generator.mutex);
    // Both ends of the distribution are inclusive, so a bound of 6 draws 0 to 5; a bound of 0
    // would wrap here.
    return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(generator.engine);
}

void useSeededRandom(std::uint64_t seed) {
    auto& generator = tokenGenerator();
    std::lock_guard guard(generator.mutex);
    generator.engine.seed(seed);
}

}  // namespace lumesca::detail
