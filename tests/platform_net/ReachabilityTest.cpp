/*
 * Drives a Reachability by hand through setState and checks which observers hear of it. An
 * observer stays registered as long as the token from addObserver is kept; resetting the token
 * removes it. Observers are called inside setState, so the tests read their results straight
 * afterwards without turning a loop.
 */
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace net {
namespace {

TEST(ReachabilityTest, ObserversHearEachChangeOnceUntilTheirTokenGoes) {
    Reachability reachability;
    EXPECT_EQ(reachability.state(), NetworkState::wifi());
    std::vector<NetworkState> heard;
    // Registering reports nothing by itself: the list starts with the first change, not with the
    // initial wifi state.
    auto token = reachability.addObserver([&](const NetworkState& state) { heard.push_back(state); });

    reachability.setState(NetworkState::cellular("CTRadioAccessTechnologyLTE"));
    // This equals the state already set, so it is no change and LTE is heard once.
    reachability.setState(NetworkState::cellular("CTRadioAccessTechnologyLTE"));
    reachability.setState(NetworkState::cellular("CTRadioAccessTechnologyWCDMA"));
    reachability.setState(NetworkState::none());
    EXPECT_FALSE(reachability.isReachable());
    token.reset();
    reachability.setState(NetworkState::wifi());

    EXPECT_EQ(heard, (std::vector<NetworkState>{NetworkState::cellular("CTRadioAccessTechnologyLTE"),
                                                NetworkState::cellular("CTRadioAccessTechnologyWCDMA"),
                                                NetworkState::none()}));
    EXPECT_EQ(reachability.state(), NetworkState::wifi());
}

TEST(ReachabilityTest, ObserversMayComeAndGoDuringANotification) {
    Reachability reachability;
    int firstCalls = 0;
    int secondCalls = 0;
    int lateCalls = 0;
    Reachability::ObserverToken second;
    std::optional<Reachability::ObserverToken> late;
    auto first = reachability.addObserver([&](const NetworkState&) {
        ++firstCalls;
        // Observers run in the order they were added, so this removes the second one while the
        // notification is still on its way to it.
        second.reset();
        late = reachability.addObserver([&](const NetworkState&) { ++lateCalls; });
    });
    second = reachability.addObserver([&](const NetworkState&) { ++secondCalls; });

    reachability.setState(NetworkState::none());

    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0) << "removed before its turn";
    EXPECT_EQ(lateCalls, 0) << "added after the change";
}

TEST(ReachabilityTest, TokenOutlivingItsReachabilityIsHarmless) {
    Reachability::ObserverToken token;
    {
        // The inner scope destroys the reachability first, so the token is reset after its owner
        // has gone.
        Reachability reachability;
        token = reachability.addObserver([](const NetworkState&) {});
    }
    token.reset();
}

}  // namespace
}  // namespace net
