#pragma once

#include <atomic>
#include <cstdint>

namespace halyard {

// Message ids of this install: the second of their making in the upper bits, then a count of the ids drawn
// in that second, then a tag drawn at random when the process starts. The tag keeps apart the ids of two
// phones (or two processes) of one account that write in the same second: a receiver knows a message by its
// sender and the sender's id, so one id given twice would cost the second message. Within a process ids are
// strictly increasing across every thread that draws one, and always above the highest id of the open chat
// store, so a new message can never take a stored message's row after a restart or after the clock was set
// back. Ids stay below 2^62, positive as the signed integers of the store and the frame.
//
// One generator serves the process (next, raiseFloor, startNewRun); another instance is what another
// process of the same account would draw from.
class MessageIdGenerator {
  public:
    // Bits of the count of ids drawn in one second; more ids in a second run ahead of the clock.
    static constexpr int kCountBits = 11;
    // Bits of the process's tag, the lowest of the id.
    static constexpr int kTagBits = 20;

    // A generator with a tag of its own and no id drawn yet.
    MessageIdGenerator();
    MessageIdGenerator(const MessageIdGenerator&) = delete;
    MessageIdGenerator& operator=(const MessageIdGenerator&) = delete;

    // A new id for a message made at `standardSeconds`.
    std::uint64_t draw(std::int32_t standardSeconds);
    // Ids drawn from now on are above `highestStoredId`.
    void raiseAbove(std::uint64_t highestStoredId);
    // Forgets every id drawn and draws a new tag.
    void restart();

    // The process's generator: a new id for a message made at `standardSeconds` (the kit's standard time).
    static std::uint64_t next(std::int32_t standardSeconds);
    // The process's ids drawn from now on are above `highestStoredId`.
    static void raiseFloor(std::uint64_t highestStoredId);
    // A new run of the process (test fixtures): every id drawn is forgotten, and the tag drawn again.
    static void startNewRun();

  private:
    // The second and count part of the last id drawn; the tag goes below it.
    std::atomic<std::uint64_t> lastSequence_{0};
    std::atomic<std::uint32_t> tag_;
};

}  // namespace halyard
