#include "halyard/MessageIdGenerator.h"

#include <atomic>

namespace halyard {
namespace {

std::atomic<std::uint64_t>& messageIdLast() {
    static std::atomic<std::uint64_t> last{0};
    return last;
}

}  // namespace

std::uint64_t MessageIdGenerator::next(std::int32_t standardSeconds) {
    const std::uint64_t fromClock = static_cast<std::uint64_t>(static_cast<std::int64_t>(standardSeconds)) << 16;
    std::uint64_t last = messageIdLast().load();
    std::uint64_t candidate = 0;
    do {
        candidate = fromClock > last ? fromClock : last + 1;
    } while (!messageIdLast().compare_exchange_weak(last, candidate));
    return candidate;
}

void MessageIdGenerator::raiseFloor(std::uint64_t highestStoredId) {
    std::uint64_t last = messageIdLast().load();
    while (last < highestStoredId && !messageIdLast().compare_exchange_weak(last, highestStoredId)) {
    }
}

void MessageIdGenerator::startNewRun() { messageIdLast().store(0); }

}  // namespace halyard
