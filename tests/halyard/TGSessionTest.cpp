/*
 * Runs a TGSession against a loopback broker on a manual clock, from connecting and publishing
 * through keepalive, backgrounding, cancelling, suspending and clearing. A test sets how the
 * broker behaves, calls the session, then checks the packets the broker saw, the action messages
 * and the outcomes per token. These records grow on other threads, so tests wait before reading
 * them: driveUntil() where the session's clock has to move, broker.waitFor() where it must stand
 * still. State belonging to the network queue, such as the client and the service timer, is read
 * through onNetworkQueue().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SessionFixture.h"
#include "halyard/IMLog.h"
#include "halyard/MosquittoClient.h"
#include "halyard/MosquittoInternal.h"
#include "halyard/TGTimer.h"
#include "platform/net/Reachability.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/NotificationCenter.h"

namespace {

using halyard::kActionMessageDidConnect;
using halyard::kActionMessageDidDisConnect;
using halyard::kActionMessageRecieveMessage;
using lumesca::test::LoopbackBroker;

class TGSessionTest : public lumesca::test::SessionFixture {
  protected:
    // An empty result means the request has not completed yet. Comparing the whole vector also
    // catches a second completion: {true} is one success, {false, true} a failure followed by a
    // late success.
    std::vector<bool> outcomesOf(std::int32_t token) const {
        const auto all = outcomes();
        const auto found = all.find(token);
        return found == all.end() ? std::vector<bool>{} : found->second;
    }
};

TEST_F(TGSessionTest, ConnectsWithTheChatIdsPublishesAndCompletesOnPuback) {
    broker.acceptUser(kUserId, kSessionId);
    connect();
    // 0x10 is the first byte of an MQTT CONNECT packet: type 1 in the high four bits, flags zero.
    const auto connects = broker.packetsOfType(0x10);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].clientId, kUserId);

    const std::int32_t first = send("frame one");
    const std::int32_t second = send("frame two");
    EXPECT_EQ(second, first + 1) << "tokens grow by one per request";
    ASSERT_TRUE(driveUntil([&] { return outcomeCount() == 2; }));
    EXPECT_EQ(outcomesOf(first), std::vector<bool>{true});
    EXPECT_EQ(outcomesOf(second), std::vector<bool>{true});
    const auto received = broker.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].payload, "frame one");
    // QoS 1 is what makes the broker answer with a PUBACK, and the outcomes above depend on that
    // answer.
    EXPECT_EQ(received[0].qos, 1);
}

TEST_F(TGSessionTest, IncomingPublishesReachTheReceiverAsActionMessages) {
    connect();
    broker.publishTo(kUserId, "u/m/1034_7/1034_8", "hello", 1);
    // An empty payload is a valid message and must produce an action message like any other.
    broker.publishTo(kUserId, "u/m/1034_7/1034_8", "", 1);
    ASSERT_TRUE(broker.waitFor([&] { return actionsNamed(kActionMessageRecieveMessage).size() == 2; }));
    const auto received = actionsNamed(kActionMessageRecieveMessage);
    EXPECT_EQ(received[0].payload, "hello");
    EXPECT_EQ(received[1].payload, "");
}

TEST_F(TGSessionTest, AnAttemptAfterTheBrokerAddressChangedDialsTheNewHostAndPortTogether) {
    session->setHost_Port("127.0.0.1", 1);  // nothing listens on port 1 of the loopback
    session->setUserId(kUserId);
    session->go();
    tick(1);
    settle();
    EXPECT_EQ(broker.connectCount(), 0u);

    // go() is not called again: the session still wants a connection, so its next attempt has to
    // pick up the new address by itself.
    session->setHost_Port("127.0.0.1", broker.port());
    EXPECT_EQ(session->endpoint(), (halyard::TGSession::Endpoint{"127.0.0.1", broker.port()}));
    tick(1);
    ASSERT_TRUE(broker.waitFor([&] { return broker.connectCount() == 1; }))
        << "the client made for the first address dials the new one, port included";
}

TEST_F(TGSessionTest, WithoutConnackANewAttemptComesOnTheEleventhTick) {
    broker.setSilent(true);
    session->setHost("127.0.0.1");
    session->setPort(broker.port());
    session->setUserId(kUserId);
    session->go();
    tick(1);
    ASSERT_TRUE(broker.waitFor([&] { return broker.connectCount() == 1; }));
    // The tick above made the first attempt. Ten more one-second ticks must leave the count at
    // one, and the eleventh dials again.
    for (int i = 0; i < 10; ++i) {
        tick(1);
    }
    EXPECT_EQ(broker.connectCount(), 1u);
    tick(1);
    ASSERT_TRUE(broker.waitFor([&] { return broker.connectCount() == 2; }));
}

TEST_F(TGSessionTest, KeepAlivePingsAfterSilenceAndDropsWithCodeOneWhenUnanswered) {
    connect();
    broker.setAnswersPings(false);
    // The first 600 seconds of silence bring one PINGREQ (0xC0, type 12 in the high four bits).
    // The wait after it matters: the ping must be out before the second 600 seconds, in which its
    // answer is missed, begin to run.
    clock().advance(600);
    ASSERT_TRUE(broker.waitFor([&] { return broker.packetsOfType(0xC0).size() == 1; }));
    clock().advance(600);
    ASSERT_TRUE(broker.waitFor([&] { return !actionsNamed(kActionMessageDidDisConnect).empty(); }));
    EXPECT_EQ(actionsNamed(kActionMessageDidDisConnect)[0].code, halyard::MOSQ_DISCONNECT_KEEPALIVE);
}

TEST_F(TGSessionTest, NothingIsPublishedInTheBackgroundAndPublishingResumesInTheForeground) {
    connect();
    os::NotificationCenter::defaultCenter().post("UIApplicationDidEnterBackgroundNotification");
    const std::int32_t token = send("while away");
    // Twenty half-second ticks make ten seconds, two full periods of the five-second background
    // timer, so the silence is not just a timer that has yet to fire.
    for (int i = 0; i < 20; ++i) {
        tick(0.5);
    }
    EXPECT_TRUE(broker.received().empty());
    EXPECT_TRUE(outcomes().empty());
    onNetworkQueue([](halyard::TGSession& self) { EXPECT_EQ(self.serviceTimer()->timeout(), 5.0); });

    os::NotificationCenter::defaultCenter().post("UIApplicationWillEnterForegroundNotification");
    ASSERT_TRUE(driveUntil([&] { return outcomeCount() == 1; }));
    EXPECT_EQ(outcomesOf(token), std::vector<bool>{true});
    onNetworkQueue([](halyard::TGSession& self) { EXPECT_EQ(self.serviceTimer()->timeout(), 1.0); });
}

TEST_F(TGSessionTest, ClearFailsEveryPendingRequestExactlyOnce) {
    broker.setAckMode(LoopbackBroker::AckMode::Never);
    connect();
    std::vector<std::int32_t> tokens;
    for (int i = 0; i < 3; ++i) {
        tokens.push_back(send("published " + std::to_string(i)));
    }
    // Waiting for three arrivals makes clear() meet both kinds of request: three published and
    // without a PUBACK, and two sent afterwards with no tick in between.
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 3; }));
    tokens.push_back(send("queued a"));
    tokens.push_back(send("queued b"));
    session->clear();
    // Read straight after clear() with no driving, so clear() must have failed the requests by the
    // time it returns.
    for (const auto token : tokens) {
        EXPECT_EQ(outcomesOf(token), std::vector<bool>{false}) << token;
    }
    EXPECT_EQ(actionsNamed(kActionMessageDidDisConnect).back().code, 0) << "DISCONNECT reported during clear";
    EXPECT_FALSE(session->needsConnection());
    // Gives the timer five more seconds in which a second completion or a new connection would
    // show.
    for (int i = 0; i < 5; ++i) {
        tick(1);
    }
    EXPECT_EQ(outcomeCount(), tokens.size()) << "nothing completes twice";
    EXPECT_EQ(broker.connectCount(), 1u) << "a cleared session does not connect";
}

TEST_F(TGSessionTest, CancellingAQueuedRequestFailsItOnceAndItIsNeverPublished) {
    broker.setAckMode(LoopbackBroker::AckMode::Never);
    connect();
    const std::int32_t published = send("out already");
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    // No tick follows before the cancel, so this request is still in the queue while the first one
    // has already reached the broker.
    const std::int32_t queued = send("never out");
    session->cancelRpc_notifyServer(queued, true);
    session->cancelRpc_notifyServer(published, true);
    // Two seconds in which the cancelled request would go out if it were still queued.
    for (int i = 0; i < 4; ++i) {
        tick(0.5);
    }
    EXPECT_EQ(outcomesOf(queued), std::vector<bool>{false});
    EXPECT_TRUE(outcomesOf(published).empty()) << "a published request waits for its PUBACK";
    EXPECT_EQ(broker.received().size(), 1u);
}

TEST_F(TGSessionTest, ARefusedConnackDropsTheClientSoTheNextGoPresentsTheCurrentCredentials) {
    // In MQTT 3.1.1 a CONNACK code of 5 means the client is not authorized. The connect action
    // carries this code as it came, while the disconnect action carries the library's own
    // MOSQ_ERR_CONN_REFUSED.
    broker.forceConnackCode(5);
    session->setHost("127.0.0.1");
    session->setPort(broker.port());
    session->setUserId(kUserId);
    session->setSessionId("stale-session");
    session->go();
    ASSERT_TRUE(driveUntil([&] { return !actionsNamed(kActionMessageDidDisConnect).empty(); }));
    EXPECT_EQ(actionsNamed(kActionMessageDidConnect).back().code, 5);
    EXPECT_EQ(actionsNamed(kActionMessageDidDisConnect).back().code, halyard::MOSQ_ERR_CONN_REFUSED);
    EXPECT_FALSE(session->needsConnection());
    // With the client gone, the next go() has to make a new one, which is how the changed session
    // id gets into the CONNECT.
    onNetworkQueue([](halyard::TGSession& self) { EXPECT_EQ(self.mqttClient(), nullptr); });
    for (int i = 0; i < 15; ++i) {
        tick(1);
    }
    EXPECT_EQ(broker.connectCount(), 1u) << "no attempt until the next go";

    broker.forceConnackCode(std::nullopt);
    broker.acceptUser(kUserId, "fresh-session");
    session->setSessionId("fresh-session");
    session->go();
    ASSERT_TRUE(driveUntil([&] {
        const auto connects = actionsNamed(kActionMessageDidConnect);
        // back() is valid because the refused attempt is already on record; its code 5 keeps the
        // condition false until the new CONNACK arrives.
        return connects.back().code == 0;
    }));
    const auto connectPackets = broker.packetsOfType(0x10);
    // Refers into connectPackets, which therefore has to stay alive for the search. The session id
    // travels as plain bytes in the CONNECT, so a byte search finds it.
    const auto& last = connectPackets.back().bytes;
    const std::string fresh = "fresh-session";
    EXPECT_NE(std::search(last.begin(), last.end(), fresh.begin(), fresh.end()), last.end());
}

TEST_F(TGSessionTest, AnUnclaimedAcknowledgementCompletesNothingLater) {
    broker.setAckMode(LoopbackBroker::AckMode::Never);
    connect();
    session->didPublish(1);  // a PUBACK for message id 1 with no request waiting
    const std::int32_t token = send("gets id 1");
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    // The early acknowledgement was for id 1, so the test proves something only if this request
    // really gets that id.
    ASSERT_EQ(broker.received()[0].mid, 1);
    tick(0.5);
    EXPECT_TRUE(outcomesOf(token).empty()) << "only its own PUBACK completes it";
    // 0x40 is the first byte of a PUBACK, type 4 in the high four bits; this one carries message
    // id 1.
    broker.sendRaw(kUserId, lumesca::test::mqttWithMid(0x40, 1));
    ASSERT_TRUE(driveUntil([&] { return outcomeCount() == 1; }));
    EXPECT_EQ(outcomesOf(token), std::vector<bool>{true});
}

// A link that looks up and carries nothing back: a published request fails once it has waited the bound for
// its acknowledgement, the connection still accepted; an acknowledgement that comes after that still
// completes it, as a success.
TEST_F(TGSessionTest, AnUnacknowledgedPublishFailsAfterTheBoundWhileTheLinkLooksUpAndALateAckStillCounts) {
    connect();
    // Set after connect(), so only the publish is left without an answer.
    broker.setAckMode(LoopbackBroker::AckMode::Held);
    const std::int32_t token = send("its answer is late");
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    // Read once the broker has the message, so a little after it was published. The measured wait
    // can fall short of the bound by that much, and the one second taken off below allows for it.
    const double publishedBy = os::now();
    ASSERT_TRUE(driveUntil([&] { return !outcomesOf(token).empty(); }));
    EXPECT_EQ(outcomesOf(token), std::vector<bool>{false});
    EXPECT_GE(os::now() - publishedBy, halyard::TGSession::kAckWaitSeconds - 1.0);
    EXPECT_FALSE(session->isWaitingForFirstData()) << "the link looked up all along";

    broker.releaseHeldAcks();
    ASSERT_TRUE(driveUntil([&] { return outcomesOf(token).size() == 2; }));
    // The late success is appended after the failure rather than replacing it, so a receiver has
    // to accept a second result for the same token.
    EXPECT_EQ(outcomesOf(token), (std::vector<bool>{false, true}));
}

TEST_F(TGSessionTest, APublishMadeAsTheLinkFallsStaysPendingAndSucceedsAfterTheReconnect) {
    connect();
    // The socket closes under the session before it hears of the loss.
    onNetworkQueue([](halyard::TGSession& self) { halyard::_mosquitto_socket_close(self.mqttClient()->engine()); });
    const std::int32_t token = send("as the link falls");
    tick(0.5);
    EXPECT_TRUE(outcomesOf(token).empty()) << "kept by the engine, so not reported failed";
    // The test reports the loss itself; until then the session has not acted on the closed socket.
    session->didDisconnect(halyard::MOSQ_ERR_CONN_LOST);
    ASSERT_TRUE(driveUntil([&] { return outcomeCount() == 1; }));
    EXPECT_EQ(outcomesOf(token), std::vector<bool>{true});
    const auto received = broker.received();
    ASSERT_EQ(received.size(), 1u);
    // The first try went to a closed socket and never arrived, so the broker sees a single copy.
    // It is flagged as a duplicate because the engine counts it as a redelivery.
    EXPECT_TRUE(received[0].dup);
}

TEST_F(TGSessionTest, ReachabilityDecidesWhetherToConnect) {
    net::Reachability::shared().setState(net::NetworkState::none());
    // An empty task run with sync() returns only after the work queued before it, here the network
    // change.
    session->networkDispatchQueue().sync([] {});
    EXPECT_TRUE(session->isOffline());
    session->setHost("127.0.0.1");
    session->setPort(broker.port());
    session->setUserId(kUserId);
    session->go();
    const std::int32_t first = send("first");
    const std::int32_t second = send("second");
    // Three seconds with an address, a user and two requests waiting: being offline is the only
    // thing that holds the attempt back.
    for (int i = 0; i < 6; ++i) {
        tick(0.5);
    }
    EXPECT_EQ(broker.connectCount(), 0u);

    net::Reachability::shared().setState(net::NetworkState::cellular("CTRadioAccessTechnologyLTE"));
    ASSERT_TRUE(driveUntil([&] { return outcomeCount() == 2; }));
    EXPECT_EQ(session->networkStatus(), halyard::TGSession::kNetworkCellular);
    const auto received = broker.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].payload, "first");
    EXPECT_EQ(outcomesOf(first), std::vector<bool>{true});
    EXPECT_EQ(outcomesOf(second), std::vector<bool>{true});

    // The same status again changes nothing; a new one reconnects the same client at once.
    net::Reachability::shared().setState(net::NetworkState::cellular("CTRadioAccessTechnologyLTE"));
    tick(1);
    EXPECT_EQ(broker.connectCount(), 1u);
    net::Reachability::shared().setState(net::NetworkState::wifi());
    session->networkDispatchQueue().sync([] {});
    // Checked before any tick, so the change of network itself must have started the reconnect;
    // the tick below only lets the dial happen.
    EXPECT_TRUE(session->isConnecting());
    tick(1);
    ASSERT_TRUE(broker.waitFor([&] { return broker.connectCount() == 2; }));
}

TEST_F(TGSessionTest, ReconnectStartsAFreshConnectionWithTheCurrentCredentials) {
    connect();
    session->setSessionId("rotated-session");
    session->reconnect();
    EXPECT_TRUE(session->isConnecting());
    // The connection count alone would already hold before the CONNACK; the second condition waits
    // until the session has been accepted.
    ASSERT_TRUE(driveUntil([&] { return broker.connectCount() == 2 && !session->isWaitingForFirstData(); }));
    const auto last = broker.packetsOfType(0x10).back().bytes;
    const std::string rotated = "rotated-session";
    EXPECT_NE(std::search(last.begin(), last.end(), rotated.begin(), rotated.end()), last.end());
}

TEST_F(TGSessionTest, ASuspendedSessionMakesNoAttemptUntilResumed) {
    // Without acknowledgements the request is still pending when suspendNetwork() drops the
    // client.
    broker.setAckMode(LoopbackBroker::AckMode::Never);
    connect();
    const std::int32_t token = send("carried by the dropped client");
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    session->suspendNetwork();
    tick(0.5);
    EXPECT_EQ(outcomesOf(token), std::vector<bool>{false}) << "its client is gone, so no PUBACK can complete it";
    onNetworkQueue([](halyard::TGSession& self) { EXPECT_EQ(self.mqttClient(), nullptr); });
    for (int i = 0; i < 3; ++i) {
        tick(1);
    }
    EXPECT_EQ(broker.connectCount(), 1u);
    // No go() is needed here: resuming is enough for the session to dial again.
    session->resumeNetwork();
    ASSERT_TRUE(driveUntil([&] { return broker.connectCount() == 2; }));
}

TEST_F(TGSessionTest, StandardTimeFollowsTheServerDifferenceBeyondTenSeconds) {
    const auto deviceNow = static_cast<std::int32_t>(clock().now());
    EXPECT_EQ(session->GetStandardTime(), deviceNow);
    struct Step {
        std::int32_t given;
        std::int32_t kept;
    };
    // A new difference is kept only if it is more than ten seconds away from the one already kept,
    // so the order of the steps matters. From 0, both 10 and -10 are ignored and 11 is taken; 20
    // is only 9 away from 11 and ignored; 22 is 11 away and taken; -300 is far off and taken, sign
    // included.
    for (const auto& step : std::vector<Step>{{10, 0}, {-10, 0}, {11, 11}, {20, 11}, {22, 22}, {-300, -300}}) {
        session->setTimeDifference(step.given);
        EXPECT_EQ(session->timeDifference(), step.kept) << step.given;
        EXPECT_EQ(session->GetStandardTime(), deviceNow + step.kept) << step.given;
    }
    clock().advance(0.9);
    EXPECT_EQ(session->GetStandardTime(), deviceNow - 300) << "truncated, not rounded";
}

TEST_F(TGSessionTest, SeqidsSkipTheLastValue) {
    const std::uint16_t first = halyard::TGSession::getNextSeqid();
    // The counter is static and other calls may have advanced it, so the expected value is derived
    // from the first. 0xFFFD is followed by 0xFFFE, and that by 1, which leaves out both 0xFFFF
    // and 0.
    EXPECT_EQ(halyard::TGSession::getNextSeqid(), static_cast<std::uint16_t>(first == 0xFFFE ? 1 : first + 1));
}

TEST_F(TGSessionTest, TheLogCarriesNeitherTheSessionIdNorPayloads) {
    broker.acceptUser(kUserId, kSessionId);
    connect();
    send("private words");
    broker.publishTo(kUserId, "u/m/1034_7/1034_8", "incoming secret", 1);
    // Both a sent and a received payload must have passed through the session, or their absence
    // from the log would prove nothing.
    ASSERT_TRUE(driveUntil([&] {
        return outcomeCount() == 1 && !actionsNamed(kActionMessageRecieveMessage).empty();
    }));
    session->clear();
    // Flushed before the file is read, so that lines still held back are part of the search.
    halyard::IMLogFlush();
    const auto log = os::readFile(home() / "Documents" / "application-0.log");
    ASSERT_TRUE(log.has_value());
    // These two lines must be present: they show that the log was really written, without which
    // the three absences below would hold for an empty file too.
    EXPECT_NE(log->find("TGSession go"), std::string::npos);
    EXPECT_NE(log->find("sending CONNECT"), std::string::npos);
    EXPECT_EQ(log->find(kSessionId), std::string::npos);
    EXPECT_EQ(log->find("private words"), std::string::npos);
    EXPECT_EQ(log->find("incoming secret"), std::string::npos);
}

}  // namespace
