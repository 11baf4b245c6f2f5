#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string_view>

namespace halyard {

// The messages the broker delivered lately, by a digest of topic and payload, so that a copy is known and
// dropped: one the broker sends again after a lost acknowledgement (marked DUP, on the next connection), and
// one its sender sent again after its own acknowledgement was lost (the same frame: sender, recipient, the
// second it was written and its content). Copies come soon after the first: a broker sends again what it
// still has unacknowledged for this client, a sender what it sent in the last minutes, far fewer than are
// remembered. Safe from any thread.
class RecentDeliveries {
  public:
    static constexpr std::size_t kRemembered = 256;

    // Remembers the delivery; answers whether it was already remembered.
    bool rememberAndCheckSeen(std::string_view topic, std::span<const std::uint8_t> payload);

  private:
    static std::size_t digestOf(std::string_view topic, std::span<const std::uint8_t> payload);
    void rememberDigest(std::size_t digest);

    std::mutex mutex_;  // guards digests_
    std::deque<std::size_t> digests_;
};

}  // namespace halyard
