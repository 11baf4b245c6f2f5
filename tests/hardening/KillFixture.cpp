#include "KillFixture.h"

#include <fmt/format.h>

#include "KillGenerations.h"
#include "foundation/SqliteDataManager.h"
#include "halyard/MTDatabase.h"
#include "platform/os/PartFiles.h"
#include "platform/os/UserDefaults.h"
#include "support/DatabaseIntegrity.h"
#include "support/KillRun.h"
#include "support/SandboxFixture.h"

namespace lumesca::test {
namespace {

// Forgets everything the test process read from the last sandbox, as a restarted client would.
void killFixtureForgetStores() {
    halyard::MTDatabase::destroy();
    SqliteDataManager::resetSharedInstance();
    os::UserDefaults::resetAll();
}

// A SIGKILL leaves the page cache as it was, so a sandbox in memory shows the same as one on a disk, without
// the cost of the stores' flushes.
std::filesystem::path killFixtureSandboxParent() {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    return std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
}

// Hidden files the sandbox holds once the client launched again: each one a write's leftover, but for the
// part of a download, which resumes.
std::string killFixtureLeftovers(const std::filesystem::path& home) {
    const std::string resumable = "." + kill_generations::documentFileName(0).substr(0, 4);
    std::string leftovers;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(home, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (entry->is_regular_file(error) && name.starts_with('.') &&
            !(name.starts_with(resumable) && name.ends_with(".part"))) {
            leftovers += std::filesystem::relative(entry->path(), home).string() + " ";
        }
    }
    return leftovers;
}

}  // namespace

void KillFixture::TearDown() {
    killFixtureForgetStores();
}

std::string KillFixture::integrityProblems(const std::filesystem::path& folder) {
    std::string problems;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".db") {
            problems += sqliteIntegrityProblems(entry.path());
        }
    }
    return problems;
}

void KillFixture::killAndReopen(const std::string& store, std::uint64_t seedBase, const Reader& reader,
                                const std::vector<std::string>& arguments) {
    const int kills = killCount(kCiKills);
    const int chains = (kills + kKillsPerChain - 1) / kKillsPerChain;
    std::vector<std::string> command{store};
    command.insert(command.end(), arguments.begin(), arguments.end());
    KillRunner runner(KillPlan{LUMESCA_KILL_CHILD, command, {}, kMostCommits});
    for (const std::uint64_t seed : killSeeds(seedBase, chains)) {
        killFixtureForgetStores();
        const ScopedSandbox sandbox(killFixtureSandboxParent());
        const std::filesystem::path home = sandbox.home();
        // Far apart, so what one chain's writes hold tells them from another's.
        const long long chainFirst = static_cast<long long>(seed % 100000) * 1000;
        long long first = chainFirst;
        std::optional<long long> held;
        for (int kill = 0; kill < kKillsPerChain; ++kill) {
            const std::uint64_t killSeed = seed * 7919 + static_cast<std::uint64_t>(kill);
            SCOPED_TRACE(
                fmt::format("{} store, kill {} of the chain LUMESCA_KILL_SEED={} reruns", store, kill, seed));
            const auto outcome = runner.runAndKill(home, killSeed, first);
            ASSERT_TRUE(outcome.failure.empty()) << outcome.failure << "\n" << outcome.output;
            ASSERT_TRUE(outcome.killed) << "the program ended by itself:\n" << outcome.output;

            killFixtureForgetStores();
            // As the client does at launch, before any store opens.
            os::sweepLeftoverTemporaries(home);
            const StoredGeneration stored = reader(home, chainFirst);
            ASSERT_EQ(stored.torn, "");
            const bool reported = outcome.lastCommitted >= first;
            const std::optional<long long> before = reported ? std::optional(outcome.lastCommitted) : held;
            const long long after = reported ? outcome.lastCommitted + 1 : first;
            ASSERT_TRUE(stored.generation == before || stored.generation == after)
                << "holds " << (stored.generation ? std::to_string(*stored.generation) : "nothing")
                << " after the program reported " << outcome.lastCommitted << " (first " << first << ")";
            ASSERT_EQ(killFixtureLeftovers(home), "");
            held = stored.generation;
            first = (held ? *held : first - 1) + 1;
        }
        killFixtureForgetStores();
    }
}

}  // namespace lumesca::test
