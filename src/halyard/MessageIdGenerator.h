#pragma once

#include <cstdint>

namespace halyard {

// Message ids of this device: the second of their making times 65536, strictly increasing across every
// thread that draws one, and always above the highest id of the open chat store, so a new message can never
// take a stored message's row after a restart or after the clock was set back.
class MessageIdGenerator {
  public:
    MessageIdGenerator() = delete;

    // A new id for a message made at `standardSeconds` (the kit's standard time).
    static std::uint64_t next(std::int32_t standardSeconds);
    // Ids drawn from now on are above `highestStoredId`.
    static void raiseFloor(std::uint64_t highestStoredId);
    // Forgets every id drawn: a new run of the process (test fixtures).
    static void startNewRun();
};

}  // namespace halyard
