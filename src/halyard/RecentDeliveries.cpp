/*
 * Recognises a repeated delivery by looking up a hash of topic and payload among the latest ones,
 * with lookup and insertion under one lock so that two threads cannot both take the same delivery
 * as new.
 */
#include "halyard/RecentDeliveries.h"

#include <algorithm>
#include <functional>
#include <string>

namespace halyard {

std::size_t RecentDeliveries::digestOf(std::string_view topic, std::span<const std::uint8_t> payload) {
    std::string keyed(topic);
    // Separates topic "ab" with payload "c" from topic "a" with payload "bc".
    keyed.push_back('\0');
    keyed.append(reinterpret_cast<const char*>(payload.data()), payload.size());
    return std::hash<std::string>{}(keyed);
}

void RecentDeliveries::rememberDigest(std::size_t digest) {
    digests_.push_back(digest);
    if (digests_.size() > kRemembered) {
        digests_.pop_front();
    }
}

bool RecentDeliveries::rememberAndCheckSeen(std::string_view topic, std::span<const std::uint8_t> payload) {
    const std::size_t digest = digestOf(topic, payload);
    std::lock_guard lock(mutex_);
    if (std::ranges::find(digests_, digest) != digests_.end()) {
        // A repeat keeps its old place in the queue.
        return true;
    }
    rememberDigest(digest);
    return false;
}

}  // namespace halyard
