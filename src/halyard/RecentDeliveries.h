#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string_view>

namespace halyard {

// The messages the broker delivered lately, by a digest of topic and payload, so that one it sends again
// after a lost acknowledgement (marked DUP, on the next connection) is known for a copy and dropped. A
// broker sends again only what it still has unacknowledged for this client, far fewer than are remembered.
// Safe from any thread.
class RecentDeliveries {
  public:
    static constexpr std::size_t kRemembered = 256;

    // Remembers the delivery; answers whether it was already remembered.
    bool rememberAndCheckSeen(std::string_view topic, std::span<const std::uint8_t> payload);
    // Remembers the delivery.
    void remember(std::string_view topic, std::span<const std::uint8_t> payload);

  private:
    static std::size_t digestOf(std::string_view topic, std::span<const std::uint8_t> payload);
    void rememberDigest(std::size_t digest);

    std::mutex mutex_;  // guards digests_
    std::deque<std::size_t> digests_;
};

}  // namespace halyard
