/*
 * Checks the bookkeeping that keeps an event out of two running batches at once. Starting a batch
 * marks its events and gives a handle, freeEvents filters a queue down to the unmarked ones, and
 * finishing the handle releases them and returns their ids, which withoutEvents can then take out
 * of the queue.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "vtrexpress/VTREInFlightBatches.h"

namespace vtre {
namespace {

// Events numbered from `firstId`, one per name.
VTREQueue named(std::uint64_t firstId, std::initializer_list<const char*> names) {
    VTREQueue queue;
    for (const char* name : names) {
        // The id rises with each name: named(1, {"a", "b"}) gives a the id 1 and b the id 2.
        queue.push_back({firstId++, {{"event", name}}});
    }
    return queue;
}

VTREQueue joined(VTREQueue first, const VTREQueue& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(VTREInFlightBatchesTest, EventsInFlightAreNotFreeUntilTheirBatchFinishes) {
    const VTREQueue queued = named(1, {"a", "b", "c", "d"});
    VTREInFlightBatches inFlight;
    const auto first = inFlight.start(named(1, {"a", "b"}));
    const auto second = inFlight.start(named(3, {"c"}));

    EXPECT_EQ(inFlight.freeEvents(queued), named(4, {"d"}));
    EXPECT_EQ(inFlight.finish(first), (VTREInFlightBatches::EventIds{1, 2}));
    // Finishing frees a and b but does not dequeue them; they return in queue order, while c is
    // still held by the second batch.
    EXPECT_EQ(inFlight.freeEvents(queued), joined(named(1, {"a", "b"}), named(4, {"d"})));
    EXPECT_FALSE(inFlight.empty());
    inFlight.finish(second);
    EXPECT_TRUE(inFlight.empty());
    EXPECT_EQ(inFlight.finish(second), VTREInFlightBatches::EventIds{}) << "a batch finishes once";
}

TEST(VTREInFlightBatchesTest, EventsAreToldApartByIdentityNotByValue) {
    // Equal records, and a record that came back from the file altered: only identities count.
    const VTREQueue queued = {{1, {{"event", "a"}}}, {2, {{"event", "a"}}}, {3, {{"event", "b, as the file gave it back"}}}};
    VTREInFlightBatches inFlight;
    const auto batch = inFlight.start({{2, {{"event", "a"}}}, {3, {{"event", "b"}}}});
    // Event 3 is held back although its record differs from the batch's, and event 1 stays free
    // although its record equals that of event 2.
    EXPECT_EQ(inFlight.freeEvents(queued), (VTREQueue{{1, {{"event", "a"}}}}));
    EXPECT_EQ(withoutEvents(queued, inFlight.finish(batch)), (VTREQueue{{1, {{"event", "a"}}}}));
    EXPECT_EQ(withoutEvents(queued, {7}), queued) << "events no longer queued take nothing";
}

}  // namespace
}  // namespace vtre
