/*
 * Builds ids from a clock-based sequence placed above a random tag. Drawing an id and raising the
 * floor both move the last sequence by compare-and-exchange, without a lock. The static calls
 * forward to one process-wide generator, and raiseFloor must precede next for new ids to clear the
 * stored ones.
 */
#include "halyard/MessageIdGenerator.h"

#include <string>

#include "platform/os/Random.h"

namespace halyard {
namespace {

std::uint32_t messageIdNewTag() {
    const std::string bytes = os::randomBytes(3);
    std::uint32_t tag = 0;
    for (const char byte : bytes) {
        // Without the unsigned cast a byte such as 0xff could sign-extend and set every higher
        // bit.
        tag = (tag << 8) | static_cast<unsigned char>(byte);
    }
    return tag & ((std::uint32_t{1} << MessageIdGenerator::kTagBits) - 1);
}

MessageIdGenerator& messageIdProcessGenerator() {
    static MessageIdGenerator generator;
    return generator;
}

}  // namespace

MessageIdGenerator::MessageIdGenerator() : tag_(messageIdNewTag()) {}

std::uint64_t MessageIdGenerator::draw(std::int32_t standardSeconds) {
    const std::uint64_t fromClock = static_cast<std::uint64_t>(static_cast<std::int64_t>(standardSeconds))
                                    << kCountBits;
    std::uint64_t last = lastSequence_.load();
    std::uint64_t candidate = 0;
    do {
        // Second 1000 gives 2048000; another draw takes 2048001, and after a step back to second
        // 999 (2045952) the next is still 2048002.
        candidate = fromClock > last ? fromClock : last + 1;
    } while (!lastSequence_.compare_exchange_weak(last, candidate));
    return (candidate << kTagBits) | tag_.load();
}

void MessageIdGenerator::raiseAbove(std::uint64_t highestStoredId) {
    // The next sequence is above this one, so the next id is above every id of this sequence, whatever tag.
    const std::uint64_t floor = highestStoredId >> kTagBits;
    std::uint64_t last = lastSequence_.load();
    // A failed exchange reloads last, so the loop also ends once another thread has passed the
    // floor.
    while (last < floor && !lastSequence_.compare_exchange_weak(last, floor)) {
    }
}

void MessageIdGenerator::restart() {
    lastSequence_.store(0);
    tag_.store(messageIdNewTag());
}

std::uint64_t MessageIdGenerator::next(std::int32_t standardSeconds) {
    return messageIdProcessGenerator().draw(standardSeconds);
}

void MessageIdGenerator::raiseFloor(std::uint64_t highestStoredId) {
    messageIdProcessGenerator().raiseAbove(highestStoredId);
}

void MessageIdGenerator::startNewRun() { messageIdProcessGenerator().restart(); }

}  // namespace halyard
