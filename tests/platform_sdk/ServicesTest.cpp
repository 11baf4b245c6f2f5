/*
 * Exercises the push, analytics and phone-call services through their public calls. Push answers
 * and call events are queued, so a test first sees nothing and then runs the main loop, or
 * releases held binds, before it checks what its callback collected. Analytics is read back
 * directly after each call. Tests that time matters to move the fixture's clock by hand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/CallCenter.h"
#include "platform/sdk/CloudPush.h"

namespace sdk::test {
namespace {

using ServicesTest = SdkFixture;

// Holds copies of both callback arguments, so they can be checked after the callback has returned.
// An error without a value means the bind succeeded.
struct BindAnswer {
    nlohmann::json result;
    std::optional<std::string> error;
};

TEST_F(ServicesTest, APushBindNeedsTheDeviceTokenAndReportsTheChannelOnTheMainLoop) {
    auto& push = CloudPush::shared();
    std::vector<BindAnswer> answers;
    auto keep = [&answers](const nlohmann::json& result, const std::optional<std::string>& error) {
        answers.push_back({result, error});
    };

    // No device token is registered yet, which is what makes this bind fail.
    push.bindChannel(keep);
    EXPECT_TRUE(answers.empty()) << "the answer comes at the main loop's next turn";
    runPending();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].error, CloudPush::kNoDeviceTokenError);
    EXPECT_EQ(push.channelId(), "") << "a failed bind leaves no channel";

    push.registerDeviceToken({0x0f, 0xa1, 0x33});
    push.bindChannel(keep);
    runPending();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1].error);
    EXPECT_FALSE(push.channelId().empty());
    // The callback's result and the service must name the same channel and user.
    EXPECT_EQ(answers[1].result["channel_id"], push.channelId());
    EXPECT_EQ(answers[1].result["user_id"], push.userId());
}

TEST_F(ServicesTest, TheTestChoosesAndHoldsBindAnswers) {
    auto& push = CloudPush::shared();
    push.registerDeviceToken({1, 2, 3});
    push.setBindOutcome(CloudPush::BindOutcome::success("4711", "u-9"));
    // With holding on, even a minute of clock time lets no answer through; only answerHeldBinds
    // does.
    push.holdBinds(true);
    std::vector<BindAnswer> answers;
    push.bindChannel([&answers](const nlohmann::json& result, const std::optional<std::string>& error) {
        answers.push_back({result, error});
    });
    advance(60);
    EXPECT_TRUE(answers.empty()) << "held until released";
    // Returns how many binds it answered and runs their callbacks before returning, so the main
    // loop needs no turn here.
    EXPECT_EQ(push.answerHeldBinds(), 1u);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(push.channelId(), "4711");

    push.setBindOutcome(CloudPush::BindOutcome::failure("network"));
    // An empty callback is allowed: the bind is still held, answered and counted.
    push.bindChannel({});
    EXPECT_EQ(push.answerHeldBinds(), 1u);
    // Unlike the first test, a channel was already bound here, and the failure must not wipe it.
    EXPECT_EQ(push.channelId(), "4711") << "a failed bind keeps the channel the service holds";
    EXPECT_EQ(push.bindCount(), 2u);
}

TEST_F(ServicesTest, AnalyticsRecordsItsStartAndThePagesInOrder) {
    auto& analytics = Analytics::shared();
    analytics.setLogEnabled(false);
    analytics.setCrashReportEnabled(true);
    analytics.startWithConfiguration({"5f2a0c9e1b7d4a3c8e6f0b12", "Lumesca网站", true, false});
    analytics.setAppVersion("4.2.0");

    analytics.beginLogPageView("LoginNewController");
    advance(3);
    // The second page begins before the first one ends, so the events run Begin, Begin, End and
    // two pages are open for a moment. The End at index 2 carries the time after the 3 seconds.
    analytics.beginLogPageView("SideslipViewController");
    analytics.endLogPageView("LoginNewController");

    EXPECT_TRUE(analytics.isStarted());
    EXPECT_EQ(analytics.configuration().channelId, "Lumesca网站");
    EXPECT_TRUE(analytics.configuration().crashReportEnabled);
    EXPECT_EQ(analytics.appVersion(), "4.2.0");
    ASSERT_EQ(analytics.pageEvents().size(), 3u);
    EXPECT_EQ(analytics.pageEvents()[2],
              (Analytics::PageEvent{Analytics::PageEvent::Kind::End, "LoginNewController", now()}));
    EXPECT_EQ(analytics.openPages(), std::vector<std::string>{"SideslipViewController"});
}

TEST_F(ServicesTest, AnalyticsKeepsTheLatestPageEventsAndEveryPageStillOpen) {
    auto& analytics = Analytics::shared();
    // Begun first and never ended. The loop then adds 6 × kKeptPageEvents events, far above the
    // limit checked below, so this Begin must have left the list, and the open pages cannot be
    // worked out from the kept events alone.
    analytics.beginLogPageView("MainTabBarViewController");
    for (std::size_t shown = 0; shown < 3 * Analytics::kKeptPageEvents; ++shown) {
        analytics.beginLogPageView("ChatMainViewController");
        analytics.endLogPageView("ChatMainViewController");
    }
    analytics.beginLogPageView("FeedbackViewController");

    const auto& events = analytics.pageEvents();
    // The size may lie anywhere from the limit to twice the limit, so the test does not depend on
    // the exact moment old events are dropped.
    EXPECT_GE(events.size(), Analytics::kKeptPageEvents);
    EXPECT_LE(events.size(), 2 * Analytics::kKeptPageEvents);
    EXPECT_EQ(events.back().page, "FeedbackViewController");
    // The entry before the last is the End of the loop's final round, which shows that the newest
    // events are the ones kept.
    EXPECT_EQ(events[events.size() - 2].kind, Analytics::PageEvent::Kind::End);
    EXPECT_EQ(analytics.openPages(), (std::vector<std::string>{"MainTabBarViewController", "FeedbackViewController"}))
        << "a page begun before the oldest event kept is still open";
}

TEST_F(ServicesTest, ACallPlacedFromTheAppReachesTheHandlerUpToItsEnd) {
    auto centre = CallCenter::create();
    std::vector<CallState> states;
    centre->setCallEventHandler([&states](const Call& call) { states.push_back(call.state); });

    // The call names no centre; the one created above hears of it because it exists and has a
    // handler.
    CallCenter::placeCall("call-1");
    EXPECT_TRUE(states.empty()) << "call events arrive on the main loop";
    runPending();
    // One turn of the main loop brings all three states, in order.
    EXPECT_EQ(states,
              (std::vector<CallState>{CallState::Dialing, CallState::Connected, CallState::Disconnected}));
    // A disconnected call leaves the list, while the incoming one below stays in it.
    EXPECT_TRUE(centre->currentCalls().empty());

    CallCenter::deliverCallEvent({"call-2", CallState::Incoming});
    runPending();
    ASSERT_EQ(centre->currentCalls().size(), 1u);
    EXPECT_EQ(centre->currentCalls()[0].state, CallState::Incoming);
}

TEST_F(ServicesTest, ReplacedHandlersAndGoneCentresHearNothing) {
    auto centre = CallCenter::create();
    int first = 0;
    int second = 0;
    centre->setCallEventHandler([&first](const Call&) { ++first; });
    // Setting a handler replaces the one before, so the first must stay at 0 whatever happens
    // later.
    centre->setCallEventHandler([&second](const Call&) { ++second; });
    CallCenter::deliverCallEvent({"a", CallState::Dialing});
    // The event is already queued when the centre goes, so it comes up on the loop with no centre
    // left to hear it.
    centre.reset();
    runPending();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0) << "the centre was gone when the event came";

    auto next = CallCenter::create();
    // Shares the counter with the handler above: ending at 1 shows that the earlier event was not
    // kept for the new centre.
    next->setCallEventHandler([&second](const Call&) { ++second; });
    CallCenter::deliverCallEvent({"a", CallState::Disconnected});
    runPending();
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace sdk::test
