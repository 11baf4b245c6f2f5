#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "StackTable.h"
#include "support/LoopbackServer.h"

namespace lumesca::localstack {

// How often the stack misbehaves: each rate is the share of HTTP requests that meet that fault, and
// `chatCut` the share of the packets a chat client sends that end its link instead. A delay or a stall holds
// its reply for a pause drawn up to its longest.
struct StackFaultRates {
    // Short enough that no client gives up on a reply it holds.
    static constexpr std::chrono::milliseconds kStandardLongestDelay{200};
    static constexpr std::chrono::milliseconds kStandardLongestStall{800};
    // Past every time-out of the client, with room to spare, yet a pause that still ends.
    static constexpr std::chrono::seconds kLongestPauseAllowed{600};

    double delay = 0;
    double stall = 0;
    double cut = 0;
    double reset = 0;
    double refuse = 0;
    double chatCut = 0;
    std::chrono::milliseconds longestDelay = kStandardLongestDelay;
    std::chrono::milliseconds longestStall = kStandardLongestStall;

    // The mix `--faults` uses when no rates are given: every kind often enough to show in a short session,
    // rarely enough that a client which retries as it should gets through its day.
    static StackFaultRates standard();
    // Reads {"delay": 0.1, "stall": 0.05, ..., "longestDelay": 75} from a file: rates left out are 0, the
    // longest pauses (in seconds) the standard ones. Nothing, with `error` set, when the file cannot be read,
    // names something unknown, holds a rate outside 0..1 or a longest pause outside 0.001 s..600 s, or when
    // the HTTP rates add up to more than 1.
    static std::optional<StackFaultRates> read(const std::filesystem::path& file, std::string& error);
};

// Which request meets which fault. Decided by the seed, the server, what the request asks for (method, path
// and command) and how often it was asked before, never by time or by how requests of different kinds
// interleave: a run replays from its seed on any machine. Which chat packet cuts its link is decided the same
// way, by the chat client and the packet's type. Pauses are bounded by the rates. Safe from every server's
// threads at once.
class StackFaultPlan {
  public:
    using Kind = test::LoopbackFault::Kind;

    // Each fault is named on `log`.
    StackFaultPlan(std::uint64_t seed, StackFaultRates rates, StackLog log = {});

    std::uint64_t seed() const { return seed_; }
    const StackFaultRates& rates() const { return rates_; }

    // The fault the request meets on `server`, counting it.
    test::LoopbackFault faultFor(std::string_view server, const test::LoopbackRequest& request);
    // How many requests met a fault of that kind so far.
    std::size_t count(Kind kind) const;

    // Whether the packet of that type (its first byte without flags) from the chat client ends its link,
    // counting it.
    bool chatCutFor(std::string_view clientId, std::uint8_t packetType);
    // How many chat links were cut so far.
    std::size_t chatCutCount() const;

    static std::string_view kindName(Kind kind);

  private:
    static constexpr std::size_t kKinds = 6;

    // How many times the key was asked before, counting this time.
    std::uint64_t countAsking(const std::string& key);
    // The draw of this asking of the key.
    std::uint64_t drawFor(const std::string& key, std::uint64_t asked) const;

    const std::uint64_t seed_;
    const StackFaultRates rates_;
    const StackLog log_;
    mutable std::mutex mutex_;  // guards the fields below
    std::map<std::string, std::uint64_t, std::less<>> asked_;
    std::array<std::size_t, kKinds> counts_{};
    std::size_t chatCuts_ = 0;
};

}  // namespace lumesca::localstack
