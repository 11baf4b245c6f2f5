#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lumesca::test {

// What a store holds after a kill: the generation of its last whole logical write (nothing when none has
// reached it), or what is torn.
struct StoredGeneration {
    std::optional<long long> generation;
    std::string torn;

    static StoredGeneration none() { return {}; }
    static StoredGeneration of(long long generation) { return {generation, {}}; }
    static StoredGeneration tornBecause(std::string why) { return {std::nullopt, std::move(why)}; }
};

// Kills the kill program at seeded points while it writes to one store, and reopens the store after each
// kill. Kills come in chains over one sandbox, each program of a chain reopening what the one before left;
// the store must then hold the last write the program reported, or the one after it, whole, and nothing of
// any later one.
class KillFixture : public ::testing::Test {
  protected:
    // Reads the store in the sandbox at `home`; `chainFirst` is the generation of the chain's first write.
    using Reader = std::function<StoredGeneration(const std::filesystem::path& home, long long chainFirst)>;

    // CI's kills per store, over chains of kKillsPerChain; LUMESCA_KILLS sets another number for a local run
    // (LUMESCA_KILLS=2000 before changing a store). The kill program starts once per store and forks a
    // worker per kill, so a kill costs the writes it interrupts rather than a start under the sanitizers.
    static constexpr int kCiKills = 200;
    static constexpr int kKillsPerChain = 4;
    // The most reported writes a kill waits for.
    static constexpr int kMostCommits = 2;

    void TearDown() override;

    // `arguments` follow the store's name on the kill program's command line.
    void killAndReopen(const std::string& store, std::uint64_t seedBase, const Reader& reader,
                       const std::vector<std::string>& arguments = {});

    // Whether every SQLite database in the folder passes "PRAGMA integrity_check"; what failed otherwise.
    static std::string integrityProblems(const std::filesystem::path& folder);
};

}  // namespace lumesca::test
