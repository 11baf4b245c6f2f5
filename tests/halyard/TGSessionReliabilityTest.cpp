#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "SessionFixture.h"
#include "halyard/IMLog.h"

namespace {

class TGSessionReliabilityTest : public lumesca::test::SessionFixture {};

std::uint32_t reliabilitySeed() {
    if (const char* given = std::getenv("LUMESCA_BROKER_SEED")) {
        return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    }
    return std::random_device{}();
}

// Some ten links dropped at random under a stream of requests, a few of them while an earlier drop is being
// recovered from: two thousand requests at one drop in two hundred packets meet as many drops as ten
// thousand at one in a thousand did, in a fifth of the time.
TEST_F(TGSessionReliabilityTest, ThousandsOfRequestsThroughRandomDropsEachCompleteOnceAsSuccess) {
    constexpr int kRequests = 2'000;
    constexpr double kDropRate = 0.005;
    const std::uint32_t seed = reliabilitySeed();
    std::printf("broker drop seed: %u (set LUMESCA_BROKER_SEED to replay)\n", seed);
    RecordProperty("broker_drop_seed", std::to_string(seed));
    SCOPED_TRACE("broker drop seed " + std::to_string(seed));

    halyard::IMLog("reliability run");  // opens the run's log file, which stays open
    halyard::IMLogFlush();
    const std::size_t descriptorsBefore = lumesca::test::openDescriptorCount();
    connect();
    broker.setRandomDrops(seed, kDropRate);
    std::vector<std::int32_t> tokens;
    tokens.reserve(kRequests);
    // The broker answers in real time on its own thread; the session's clock moves only while the session
    // waits for it, never while an acknowledgement is on its way, so no request meets the acknowledgement
    // bound however slow the machine. Each request then completes once, as a success.
    const auto sentSoFar = [&] { return outcomeCount() >= tokens.size(); };
    for (int i = 0; i < kRequests; ++i) {
        tokens.push_back(send("payload-" + std::to_string(i)));
        if (i % 500 == 499) {
            ASSERT_TRUE(driveBehindTheBroker(sentSoFar, 240.0))
                << outcomeCount() << " of " << tokens.size() << " completed, " << broker.dropCount()
                << " drops";
        }
    }
    ASSERT_TRUE(driveBehindTheBroker([&] { return outcomeCount() >= kRequests; }, 240.0))
        << outcomeCount() << " of " << kRequests << " completed, " << broker.dropCount() << " drops";
    broker.setRandomDrops(seed, 0);

    const auto outcomes = this->outcomes();
    ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(kRequests));
    for (const auto token : tokens) {
        const auto found = outcomes.find(token);
        ASSERT_NE(found, outcomes.end()) << token;
        ASSERT_EQ(found->second, std::vector<bool>{true}) << token;
    }
    std::set<std::string> payloads;
    for (const auto& message : broker.received()) {
        payloads.insert(message.payload);
    }
    EXPECT_EQ(payloads.size(), static_cast<std::size_t>(kRequests)) << "every payload reached the broker";
    std::printf("drops: %zu, connections: %zu\n", broker.dropCount(), broker.connectCount());

    session->clear();
    ASSERT_TRUE(broker.waitFor([&] { return !broker.isConnected(kUserId); }));
    EXPECT_EQ(lumesca::test::openDescriptorCount(), descriptorsBefore) << "no descriptor leaked";
}

}  // namespace
