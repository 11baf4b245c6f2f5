#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/ScratchDirectory.h"
#include "vtrexpress/VTREQueueIdentities.h"

namespace vtre {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

json eventNumbered(int number) {
    return {{"actionId", "108003"}, {"userId", std::to_string(number)}};
}

class VTREQueueIdentitiesTest : public ::testing::Test {
  protected:
    // What a fresh process, which remembers nothing, reads from the file.
    ordered_json recordsAsReadAfresh() const { return recordsOf(VTREQueueIdentities().read(file)); }

    const lumesca::test::ScratchDirectory scratch{"lumesca-vtre-queue"};
    const VTREQueueFile file{scratch / "vtre" / "vtrexpress.plist"};
    VTREQueueIdentities identities;
};

// Appending builds on what this process remembers of the file; a file changed behind its back is read
// again, and the queue that comes back is always what the file holds plus the new event.
TEST_F(VTREQueueIdentitiesTest, AppendingFollowsTheFileEvenWhenItChangesBehindItsBack) {
    identities.append(file, eventNumbered(1));
    const auto second = identities.append(file, eventNumbered(2));
    EXPECT_EQ(recordsOf(second), ordered_json::array({eventNumbered(1), eventNumbered(2)}));
    EXPECT_EQ(recordsAsReadAfresh(), recordsOf(second));

    // Another writer replaces the queue.
    ASSERT_TRUE(file.writeEvents(ordered_json::array({eventNumbered(7)})));
    const auto third = identities.append(file, eventNumbered(3));
    EXPECT_EQ(recordsOf(third), ordered_json::array({eventNumbered(7), eventNumbered(3)}));
    EXPECT_EQ(recordsAsReadAfresh(), recordsOf(third));
    EXPECT_GT(third.front().id, second.back().id) << "an event the file brought in gets a new identity";

    file.remove();
    const auto fourth = identities.append(file, eventNumbered(4));
    EXPECT_EQ(recordsOf(fourth), ordered_json::array({eventNumbered(4)}));
}

// Records that come back from the file changed (stored as JSON text, dates, fractions) are queued, in the
// queue returned by later appends, exactly as a fresh read of the file gives them.
TEST_F(VTREQueueIdentitiesTest, LaterAppendsReturnEarlierRecordsAsTheFileGivesThemBack) {
    const json cases[] = {
        {{"text", "plain"}},
        json("a bare text"),
        {{"when", {{"$date", 1.5}}}},
        {{"fraction", 0.1}},
        {{"bytes", {{"$data", "AAE="}}}},
        {{"none", nullptr}},
        {{"b", "2"}, {"a", "1"}},
    };
    for (const auto& odd : cases) {
        file.remove();
        identities.append(file, odd);
        identities.append(file, eventNumbered(1));
        const auto queue = identities.append(file, eventNumbered(2));
        ASSERT_EQ(queue.size(), 3U) << odd.dump();
        EXPECT_EQ(recordsOf(queue), recordsAsReadAfresh())
            << odd.dump();
    }
}

}  // namespace
}  // namespace vtre
