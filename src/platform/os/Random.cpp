#include "platform/os/Random.h"

#include <openssl/rand.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <random>

namespace os {
namespace {

using Engine = std::mt19937_64;

// An unbiased draw below `bound` (> 0): draws in the short top range that would favour small results are
// thrown away, so every result is equally likely and the sequence depends only on the engine.
std::uint32_t drawBelow(Engine& engine, std::uint32_t bound) {
    const std::uint64_t range = bound;
    const std::uint64_t threshold = (std::numeric_limits<std::uint64_t>::max() - range + 1) % range;
    while (true) {
        const std::uint64_t draw = engine();
        if (draw >= threshold) {
            return static_cast<std::uint32_t>(draw % range);
        }
    }
}

Engine seededFromSystem() {
    std::array<std::uint32_t, Engine::state_size> seed{};
    try {
        std::random_device device;
        for (auto& word : seed) {
            word = device();
        }
    } catch (const std::exception&) {
        // No entropy device: the cryptographic generator still seeds us.
        RAND_bytes(reinterpret_cast<unsigned char*>(seed.data()), static_cast<int>(sizeof seed));
    }
    std::seed_seq sequence(seed.begin(), seed.end());
    return Engine(sequence);
}

// An engine shared by the copies of one source; draws may come from any thread.
struct LockedEngine {
    explicit LockedEngine(Engine seeded) : engine(std::move(seeded)) {}
    std::mutex mutex;  // guards engine
    Engine engine;

    std::uint32_t below(std::uint32_t bound) {
        std::lock_guard lock(mutex);
        return drawBelow(engine, bound);
    }
};

struct RandomSourceHolder {
    std::mutex mutex;  // guards testSource
    RandomSource testSource;
    LockedEngine production{seededFromSystem()};
};

RandomSourceHolder& randomSources() {
    static RandomSourceHolder holder;
    return holder;
}

RandomSource currentTestSource() {
    auto& holder = randomSources();
    std::lock_guard lock(holder.mutex);
    return holder.testSource;
}

// Fills `bytes` from getrandom(2); false when the kernel cannot give them.
bool randomFromKernel(std::string& bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

std::uint32_t randomBelow(std::uint32_t bound) {
    if (bound == 0) {
        return 0;
    }
    // The test source is called outside the lock, so it may itself draw or swap sources.
    if (const auto source = currentTestSource()) {
        return source(bound) % bound;
    }
    return randomSources().production.below(bound);
}

std::string randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (const auto source = currentTestSource()) {
        for (auto& byte : bytes) {
            byte = static_cast<char>(source(256) % 256);
        }
        return bytes;
    }
    // The kernel's generator: OpenSSL's would first build its whole generator tree, a noticeable part of a
    // cold start that only wants an install identifier.
    if (randomFromKernel(bytes)) {
        return bytes;
    }
    for (auto& byte : bytes) {
        byte = static_cast<char>(randomSources().production.below(256));
    }
    return bytes;
}

void useSeededRandom(std::uint64_t seed) {
    auto engine = std::make_shared<LockedEngine>(Engine(seed));
    setRandomSource([engine](std::uint32_t bound) { return engine->below(bound); });
}

void setRandomSource(RandomSource source) {
    auto& holder = randomSources();
    std::lock_guard lock(holder.mutex);
    holder.testSource = std::move(source);
}

void restoreRandomSource() {
    setRandomSource(nullptr);
}

}  // namespace os
