#pragma once

#include <array>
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
// `chatCut` the share of the packets a chat client sends that end its link instead.
struct StackFaultRates {
    double delay = 0;
    double stall = 0;
    double cut = 0;
    double reset = 0;
    double refuse = 0;
    double chatCut = 0;

    // The mix `--faults` uses when no rates are given: every kind often enough to show in a short session,
    // rarely enough that a client which retries as it should gets through its day.
    static StackFaultRates standard();
    // Reads {"delay": 0.1, "stall": 0.05, ...} from a file: names left out are 0. Nothing, with `error` set,
    // when the file cannot be read, names something unknown or holds a rate outside 0..1, or when the HTTP
    // rates add up to more than 1.
    static std::optional<StackFaultRates> read(const std::filesystem::path& file, std::string& error);
};

// Which request meets which fault. Decided by the seed, the server, what the request asks for (method, path
// and command) and how often it was asked before, never by time or by how requests of different kinds
// interleave: a run replays from its seed on any machine. Pauses are short and bounded. Safe from every
// server's threads at once.
class StackFaultPlan {
  public:
    using Kind = test::LoopbackFault::Kind;

    // The longest pause a delay or a stall holds a reply.
    static constexpr std::chrono::milliseconds kLongestDelay{200};
    static constexpr std::chrono::milliseconds kLongestStall{800};

    // Each fault is named on `log`.
    StackFaultPlan(std::uint64_t seed, StackFaultRates rates, StackLog log = {});

    std::uint64_t seed() const { return seed_; }
    const StackFaultRates& rates() const { return rates_; }

    // The fault the request meets on `server`, counting it.
    test::LoopbackFault faultFor(std::string_view server, const test::LoopbackRequest& request);
    // How many requests met a fault of that kind so far.
    std::size_t count(Kind kind) const;

    static std::string_view kindName(Kind kind);

  private:
    static constexpr std::size_t kKinds = 6;

    const std::uint64_t seed_;
    const StackFaultRates rates_;
    const StackLog log_;
    mutable std::mutex mutex_;  // guards the fields below
    std::map<std::string, std::uint64_t, std::less<>> asked_;
    std::array<std::size_t, kKinds> counts_{};
};

}  // namespace lumesca::localstack
