#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "vtrexpress/VTREInFlightBatches.h"

namespace vtre {
namespace {

using Events = nlohmann::ordered_json;

Events letters(std::initializer_list<const char*> names) {
    auto events = Events::array();
    for (const char* name : names) {
        events.push_back({{"event", name}});
    }
    return events;
}

TEST(VTREInFlightBatchesTest, EventsInFlightAreNotFreeUntilTheirBatchFinishes) {
    VTREInFlightBatches inFlight;
    const auto first = inFlight.start(letters({"a", "b"}));
    const auto second = inFlight.start(letters({"c"}));

    EXPECT_EQ(inFlight.freeEvents(letters({"a", "b", "c", "d"})), letters({"d"}));
    EXPECT_EQ(inFlight.finish(first), letters({"a", "b"}));
    EXPECT_EQ(inFlight.freeEvents(letters({"a", "b", "c", "d"})), letters({"a", "b", "d"}));
    EXPECT_FALSE(inFlight.empty());
    inFlight.finish(second);
    EXPECT_TRUE(inFlight.empty());
    EXPECT_EQ(inFlight.finish(second), Events::array()) << "a batch finishes once";
}

TEST(VTREInFlightBatchesTest, EqualEventsAreTakenOneForOneOldestFirst) {
    const Events queued =
        Events::array({{{"event", "a"}, {"n", 1}}, {{"event", "a"}, {"n", 1}}, {{"event", "b"}}});
    EXPECT_EQ(withoutEvents(queued, Events::array({{{"event", "a"}, {"n", 1}}})),
              Events::array({{{"event", "a"}, {"n", 1}}, {{"event", "b"}}}));
    EXPECT_EQ(withoutEvents(queued, letters({"x"})), queued) << "events no longer queued take nothing";
    EXPECT_EQ(withoutEvents(letters({"b", "a"}), letters({"a", "b"})), Events::array());
}

}  // namespace
}  // namespace vtre
