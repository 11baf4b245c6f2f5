/*
 * Runs the MQTT client with its own loop thread against a broker on the loopback interface and
 * compares what the two sides saw. The broker records packets and can hold acknowledgements, drop
 * a connection or send raw bytes, while a delegate records the client's callbacks. Since the
 * network work goes on in another thread, a test acts, waits with waitFor until a recorded count
 * is reached, and then compares contents. Resends also depend on the fixture's clock, which stands
 * still until a test moves it and wakes the loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <algorithm>
#include <atomic>
#include <set>
#include <string>

#include "HalyardFixture.h"
#include "RecordingClientDelegate.h"
#include "halyard/MosquittoClient.h"
#include "support/LoopbackBroker.h"

namespace {

using halyard::MosquittoClient;
using lumesca::test::BrokerPacket;
using lumesca::test::LoopbackBroker;
using lumesca::test::RecordingClientDelegate;

constexpr const char* kUser = "1034_7";
constexpr const char* kPeer = "1034_8";

class MosquittoClientBrokerTest : public lumesca::test::HalyardFixture {
  protected:
    // The wait looks at the count in the shared delegate, so a second client made this way in one
    // test needs a new delegate first. With the old one a count of 1 is already there before the
    // new connection is up.
    std::unique_ptr<MosquittoClient> connectedClient(const std::string& id = kUser) {
        auto client = std::make_unique<MosquittoClient>(id);
        client->setDelegate(delegate);
        client->setPort(static_cast<std::uint16_t>(broker.port()));
        client->setUsername(id);
        client->setPassword("session-secret");
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns a client. After a failure here the test still goes on.
        EXPECT_EQ(client->connectToHost("127.0.0.1"), 0);
        EXPECT_TRUE(broker.waitFor([&] { return delegate->connects().size() == 1; }));
        return client;
    }

    // Returns the message id, or 0 when the client did not take the message. The topic names the
    // receiver before the sender, so it reads u/m/1034_8/1034_7.
    int publish(MosquittoClient& client, const std::string& payload, int qos = 1) {
        return static_cast<int>(client.publishData_toTopic_QOS_retain(
            std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()),
            std::string("u/m/") + kPeer + "/" + kUser, qos, false));
    }

    // Runs the retry check soon: it looks at most once per two seconds of the clock.
    void passRetryTime(MosquittoClient& client) {
        // The clock moves before the wake, so that the pass started by the wake already sees the
        // new time. The other way round, that pass could find the check not yet due and send
        // nothing.
        clock().advance(2);
        halyard::engine_wake(client.engine());
    }

    // Clients are locals of the test bodies, so they are destroyed while this broker still exists.
    LoopbackBroker broker;
    std::shared_ptr<RecordingClientDelegate> delegate = std::make_shared<RecordingClientDelegate>();
};

TEST_F(MosquittoClientBrokerTest, ConnectsWithTheCredentialsAndPublishesWithQosOne) {
    broker.acceptUser(kUser, "session-secret");
    auto client = connectedClient();
    EXPECT_EQ(delegate->connects(), std::vector<int>{0});
    EXPECT_TRUE(client->isThreadRunning());
    EXPECT_EQ(publish(*client, "frame"), 1);
    ASSERT_TRUE(broker.waitFor([&] { return delegate->published().size() == 1; }));
    const auto received = broker.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].payload, "frame");
    EXPECT_EQ(received[0].qos, 1);
    EXPECT_EQ(received[0].topic, "u/m/1034_8/1034_7");
}

TEST_F(MosquittoClientBrokerTest, BadCredentialsAreRefusedWithCodeFourThenFive) {
    broker.acceptUser(kUser, "another");
    MosquittoClient client(kUser);
    client.setDelegate(delegate);
    client.setPort(static_cast<std::uint16_t>(broker.port()));
    client.setUsername(std::string(kUser));
    client.setPassword("session-secret");
    // Connecting succeeds even though the password is wrong: the result covers the TCP connection,
    // and the refusal comes later in the broker's CONNACK.
    ASSERT_EQ(client.connectToHost("127.0.0.1"), 0);
    ASSERT_TRUE(broker.waitFor([&] { return delegate->disconnects().size() == 1; }));
    // One refusal is reported twice, first as the CONNACK code 4 to the connect callback and then
    // as the engine's own error when the connection ends.
    EXPECT_EQ(delegate->connects(), std::vector<int>{4});
    EXPECT_EQ(delegate->disconnects(), std::vector<int>{halyard::MOSQ_ERR_CONN_REFUSED});
}

TEST_F(MosquittoClientBrokerTest, TwentyFivePublishesSendTwentyAndTheRestFollowTheAcks) {
    broker.setAckMode(LoopbackBroker::AckMode::Held);
    auto client = connectedClient();
    for (int i = 0; i < 25; ++i) {
        // An id is handed out for the messages beyond the window too. A nonzero result means
        // taken, not sent.
        EXPECT_NE(publish(*client, "m" + std::to_string(i)), 0);
    }
    // Twenty is the limit of unacknowledged messages in flight; the other five wait in the engine
    // until acknowledgements free their places.
    ASSERT_TRUE(broker.waitFor([&] { return broker.received().size() == 20; })) << broker.received().size();
    // The mode has to change before the release. The released acknowledgements let the last five
    // messages out at once, and under Held these would never be acknowledged, leaving the count at
    // 20.
    broker.setAckMode(LoopbackBroker::AckMode::OutOfOrder, 5);  // the five waiting ones, acked newest first
    broker.releaseHeldAcks();
    ASSERT_TRUE(broker.waitFor([&] { return delegate->published().size() == 25; }));
    const auto published = delegate->published();
    // A set drops repeats, so 25 entries from 25 reports show that no message was reported as
    // published twice.
    const std::set<unsigned> ids(published.begin(), published.end());
    EXPECT_EQ(ids.size(), 25u);
    EXPECT_EQ(client->engine()->in_flight, 0);
}

TEST_F(MosquittoClientBrokerTest, AfterADropEachUnacknowledgedPublishGoesOutOnceWithDup) {
    broker.setAckMode(LoopbackBroker::AckMode::Never);
    auto client = connectedClient();
    for (int i = 0; i < 5; ++i) {
        publish(*client, "m" + std::to_string(i));
    }
    ASSERT_TRUE(broker.waitFor([&] { return broker.received().size() == 5; }));
    broker.dropClient(kUser);
    ASSERT_TRUE(broker.waitFor([&] { return delegate->disconnects().size() == 1; }));
    EXPECT_EQ(delegate->disconnects()[0], halyard::MOSQ_ERR_CONN_LOST);

    // Acknowledging starts before the reconnect so that the resent messages find it switched on;
    // otherwise none of the five would be reported as published.
    broker.setAckMode(LoopbackBroker::AckMode::InOrder);
    ASSERT_EQ(client->reconnect(), 0);
    ASSERT_TRUE(broker.waitFor([&] { return delegate->connects().size() == 2; }));
    // The new connection alone does not bring the resend; the retry check does, and it needs the
    // clock moved on.
    passRetryTime(*client);
    ASSERT_TRUE(broker.waitFor([&] { return delegate->published().size() == 5; }));
    // Once a pass past the next retry time has run and the broker has read everything, a second resend
    // would show.
    passRetryTime(*client);
    ASSERT_TRUE(lumesca::test::settleClientLoop(*client));
    ASSERT_TRUE(broker.settle());
    const auto received = broker.received();
    // Five first sendings and five resends. Comparing entry i with entry i - 5 also fixes the
    // order, so the resend must follow the original sequence.
    ASSERT_EQ(received.size(), 10u);
    for (std::size_t i = 5; i < 10; ++i) {
        EXPECT_TRUE(received[i].dup);
        EXPECT_EQ(received[i].payload, received[i - 5].payload);
    }
}

TEST_F(MosquittoClientBrokerTest, APublishWhileTheLinkIsDownIsKeptAndSentAfterTheReconnect) {
    auto client = connectedClient();
    broker.dropClient(kUser);
    ASSERT_TRUE(broker.waitFor([&] { return delegate->disconnects().size() == 1; }));
    const int mid = publish(*client, "while away");
    EXPECT_NE(mid, 0) << "the engine keeps it, so it is taken";
    EXPECT_EQ(publish(*client, "fire and forget", 0), 0) << "QoS 0 is not kept";
    ASSERT_EQ(client->reconnect(), 0);
    ASSERT_TRUE(broker.waitFor([&] { return delegate->connects().size() == 2; }));
    passRetryTime(*client);
    ASSERT_TRUE(broker.waitFor([&] { return delegate->published().size() == 1; }));
    // The id given out while the link was down is the one reported later, so a caller can match
    // the two across the reconnect.
    EXPECT_EQ(delegate->published()[0], static_cast<unsigned>(mid));
    const auto received = broker.received();
    ASSERT_EQ(received.size(), 1u);
    // DUP is set although the broker records this message just once. The flag says that the
    // message was kept over a reconnect, not that an earlier copy arrived.
    EXPECT_TRUE(received[0].dup);
}

TEST_F(MosquittoClientBrokerTest, IncomingMessagesInEveryQosAndWriteShape) {
    auto client = connectedClient();
    broker.setOneByteWrites(true);
    broker.publishTo(kUser, "u/m/1034_7/1034_8", "byte by byte", 1);
    // An empty payload is a valid message and has to reach the delegate as an empty string.
    broker.publishTo(kUser, "u/m/1034_7/1034_8", "", 0);
    broker.setOneByteWrites(false);
    broker.setPackedWrites(true);
    broker.publishTo(kUser, "u/m/1034_7/1034_8", "packed one", 2);
    broker.publishTo(kUser, "u/m/1034_7/1034_8", "packed two", 1);
    broker.setPackedWrites(false);
    ASSERT_TRUE(broker.waitFor([&] { return delegate->messages().size() == 4; }));
    // Every QoS is delivered as it arrives, a QoS 2 message too.
    EXPECT_EQ(delegate->messages(), (std::vector<std::string>{"byte by byte", "", "packed one", "packed two"}));
    // Messages are delivered before they are answered, so four recorded messages do not yet mean
    // that the broker has read the answers. This needs a wait of its own.
    ASSERT_TRUE(broker.waitFor([&] { return broker.pendingFor(kUser) == 0; })) << "every delivery acknowledged";
}

TEST_F(MosquittoClientBrokerTest, ADuplicateQosTwoFromTheBrokerIsDeliveredOnce) {
    auto client = connectedClient();
    // 0x34 is a PUBLISH with QoS 2, and 0x3C is the same with the DUP bit 0x08 added. Both carry
    // id 40, by which the client knows the second as a repeat: it answers each with a PUBREC
    // (0x50) but delivers one.
    broker.sendRaw(kUser, lumesca::test::mqttPublish(0x34, "g/m/9/1034_8", 40, "group news"));
    broker.sendRaw(kUser, lumesca::test::mqttPublish(0x3C, "g/m/9/1034_8", 40, "group news"));
    ASSERT_TRUE(broker.waitFor([&] { return broker.packetsOfType(0x50).size() == 2; }));
    EXPECT_EQ(delegate->messages(), std::vector<std::string>{"group news"}) << "delivered before its PUBREC";
    // The PUBREL (0x62) ends the handshake and is answered with PUBCOMP (0x70). It must not
    // deliver the message again, since that was done on arrival.
    broker.sendRaw(kUser, lumesca::test::mqttWithMid(0x62, 40));
    ASSERT_TRUE(broker.waitFor([&] { return broker.packetsOfType(0x70).size() == 1; }));
    EXPECT_EQ(delegate->messages(), std::vector<std::string>{"group news"});
}

TEST_F(MosquittoClientBrokerTest, ProtocolErrorsFromTheBrokerCloseTheConnectionCleanly) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int code;
    };
    // The oversized length is a well-formed one: FF FF FF 7F encodes 268435455, the largest four
    // bytes can hold. It is refused for its size. A PUBREC for an unknown id has a code of its
    // own, NOT_FOUND.
    const std::vector<Case> cases = {
        {"empty topic", lumesca::test::mqttPublish(0x30, "", 0, "x"), halyard::MOSQ_ERR_PROTOCOL},
        {"unknown type", {0xF0, 0x00}, halyard::MOSQ_ERR_PROTOCOL},
        {"unknown PUBREC", lumesca::test::mqttWithMid(0x50, 777), halyard::MOSQ_ERR_NOT_FOUND},
        {"oversized length", {0x30, 0xFF, 0xFF, 0xFF, 0x7F}, halyard::MOSQ_ERR_PROTOCOL},
    };
    for (const auto& c : cases) {
        // A fresh delegate starts the counts at zero again, which both connectedClient() and the
        // wait below rely on.
        delegate = std::make_shared<RecordingClientDelegate>();
        auto client = connectedClient();
        broker.sendRaw(kUser, c.bytes);
        ASSERT_TRUE(broker.waitFor([&] { return !delegate->disconnects().empty(); })) << c.what;
        EXPECT_EQ(delegate->disconnects(), std::vector<int>{c.code}) << c.what;
        EXPECT_LT(client->engine()->socket.load(), 0) << c.what;
        client->disconnect();
    }
}

TEST_F(MosquittoClientBrokerTest, AFailedConnectStartsNoThreadAndALaterReconnectDoes) {
    MosquittoClient client(kUser);
    client.setDelegate(delegate);
    client.setPort(1);  // nothing listens on port 1 of the loopback
    EXPECT_EQ(client.connectToHost("127.0.0.1"), halyard::MOSQ_ERR_ERRNO);
    EXPECT_FALSE(client.isThreadRunning());
    // The .invalid domain is reserved and never resolves, so this reaches the name lookup error,
    // while a refused port gives the errno result.
    EXPECT_EQ(MosquittoClient(kUser).connectToHost("host.invalid"), halyard::MOSQ_ERR_EAI);

    // reconnect() takes no address. It uses the host kept from the failed connectToHost() and the
    // port in the engine, so the port is changed there.
    client.engine()->port = static_cast<std::uint16_t>(broker.port());
    EXPECT_EQ(client.reconnect(), 0);
    EXPECT_TRUE(client.isThreadRunning());
    ASSERT_TRUE(broker.waitFor([&] { return delegate->connects().size() == 1; }));
}

TEST_F(MosquittoClientBrokerTest, ClientEdgesOfTheFreshObject) {
    MosquittoClient fresh(kUser);
    EXPECT_EQ(fresh.port(), 1883);
    EXPECT_EQ(fresh.keepAlive(), 600);
    EXPECT_TRUE(fresh.cleanSession());
    fresh.disconnect();  // never connected: nothing to send, no thread
    EXPECT_FALSE(fresh.isThreadRunning());
    const std::uint8_t byte = 1;
    // A topic to publish to must name one destination, so wildcards are refused, and the refusal
    // shows as message id 0.
    EXPECT_EQ(fresh.publishData_toTopic_QOS_retain(std::span(&byte, 1), "u/+/x", 1, false), 0u);
    EXPECT_EQ(fresh.publishData_toTopic_QOS_retain(std::span(&byte, 1), "u/#", 1, false), 0u);

    // An empty id leaves the client without an engine. Code that uses engine() has to expect null,
    // and the client's own calls answer with an error or 0.
    MosquittoClient nameless("");
    EXPECT_EQ(nameless.engine(), nullptr);
    EXPECT_EQ(nameless.connectToHost("127.0.0.1"), halyard::MOSQ_ERR_INVAL);
    EXPECT_EQ(nameless.publishData_toTopic_QOS_retain(std::span(&byte, 1), "u/m/a/b", 1, false), 0u);
    EXPECT_EQ(MosquittoClient::version(), "1.3.1");
}

TEST_F(MosquittoClientBrokerTest, DisconnectSendsDisconnectAndReportsZero) {
    auto client = connectedClient();
    client->disconnect();
    // No wait is needed here: by the time disconnect() returns, the thread has ended and the
    // delegate has been told 0. Just the broker's reading of the packet, checked last, may come
    // later.
    EXPECT_FALSE(client->isThreadRunning());
    EXPECT_EQ(delegate->disconnects(), std::vector<int>{0});
    ASSERT_TRUE(broker.waitFor([&] { return broker.packetsOfType(0xE0).size() == 1; }));
}

TEST_F(MosquittoClientBrokerTest, AReconnectOverAnOpenConnectionClosesTheOldSocket) {
    auto client = connectedClient();
    // Counted with one connection open. A reconnect replaces that connection, so a socket left
    // open in any of the three rounds would raise the number at the end.
    const std::size_t descriptors = lumesca::test::openDescriptorCount();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(client->reconnect(), 0);
        // The first connect was already counted by connectedClient(), so round 0 waits for two.
        ASSERT_TRUE(broker.waitFor([&] { return delegate->connects().size() == static_cast<std::size_t>(i + 2); }));
    }
    EXPECT_EQ(lumesca::test::openDescriptorCount(), descriptors);
}

TEST_F(MosquittoClientBrokerTest, WithoutASocketTheLoopThreadSleepsUntilTheNextConnection) {
    auto client = connectedClient();
    broker.dropClient(kUser);
    ASSERT_TRUE(broker.waitFor([&] { return delegate->disconnects().size() == 1; }));
    ASSERT_TRUE(broker.waitFor([&] { return !client->isMakingPasses(); })) << "a spinning loop never sleeps";
    // The number is taken once the thread sleeps, so that the final comparison can show that new
    // passes were made after the reconnect.
    const std::uint64_t passes = client->loopPasses();
    halyard::engine_wake(client->engine());
    EXPECT_FALSE(client->isMakingPasses()) << "only a new connection wakes it";
    ASSERT_EQ(client->reconnect(), 0);
    ASSERT_TRUE(broker.waitFor([&] { return delegate->connects().size() == 2; }));
    EXPECT_GT(client->loopPasses(), passes);
}

TEST_F(MosquittoClientBrokerTest, TheBrokerRoutesByTopicAndKeepsMessagesForAbsentClients) {
    auto sender = connectedClient(kUser);
    broker.registerGroup("9", {kUser, kPeer});
    publish(*sender, "to the peer");  // u/m/<peer>/<user>: the peer is not connected yet
    // Twelve is the length of the text without its terminating zero.
    sender->publishData_toTopic_QOS_retain(std::span(reinterpret_cast<const std::uint8_t*>("to the class"), 12),
                                           "g/m/9/1034_7", 1, false);
    // Both messages wait for the absent peer: one is addressed to it, the other goes to the group
    // it belongs to.
    ASSERT_TRUE(broker.waitFor([&] { return broker.pendingFor(kPeer) == 2; }));
    ASSERT_TRUE(broker.waitFor([&] { return delegate->messages().size() == 1; })) << "the sender is a member too";
    EXPECT_EQ(delegate->messages(), std::vector<std::string>{"to the class"});

    // The peer gets a delegate of its own, so that its two messages are not mixed with the one the
    // sender received.
    auto peerDelegate = std::make_shared<RecordingClientDelegate>();
    MosquittoClient peer(kPeer);
    peer.setDelegate(peerDelegate);
    peer.setPort(static_cast<std::uint16_t>(broker.port()));
    ASSERT_EQ(peer.connectToHost("127.0.0.1"), 0);
    ASSERT_TRUE(broker.waitFor([&] { return peerDelegate->messages().size() == 2; }));
    EXPECT_EQ(peerDelegate->messages(), (std::vector<std::string>{"to the peer", "to the class"}));
    EXPECT_EQ(peerDelegate->topics()[0], "u/m/1034_8/1034_7");
    ASSERT_TRUE(broker.waitFor([&] { return broker.pendingFor(kPeer) == 0; }));
}

TEST_F(MosquittoClientBrokerTest, TheBrokerDropsAtAChosenPacket) {
    auto client = connectedClient();
    // Counting starts with this call, so the CONNECT before it is left out: the first publish is
    // packet 1, and the second is dropped as packet 2.
    broker.dropAtPacket(2);
    publish(*client, "handled");
    publish(*client, "dropped before it is handled");
    ASSERT_TRUE(broker.waitFor([&] { return delegate->disconnects().size() == 1; }));
    EXPECT_EQ(broker.received().size(), 1u);
    EXPECT_EQ(broker.dropCount(), 1u);
}

TEST_F(MosquittoClientBrokerTest, SubscribeAndUnsubscribeReachTheBroker) {
    struct SubscribingDelegate : RecordingClientDelegate {
        void didSubscribe(unsigned messageId, const std::vector<int>&) override { subscribed = messageId; }
        void didUnsubscribe(unsigned messageId) override { unsubscribed = messageId; }
        // Written by callbacks on the loop thread while the test thread polls them, hence atomic.
        // Zero can stand for "not yet", since it is not a valid message id.
        std::atomic<unsigned> subscribed{0};
        std::atomic<unsigned> unsubscribed{0};
    };
    auto subscribing = std::make_shared<SubscribingDelegate>();
    // The swap has to come before connectedClient(), which hands the current delegate to the
    // client.
    delegate = subscribing;
    auto client = connectedClient();
    client->subscribe("g/m/9/#");
    client->unsubscribe("g/m/9/#");
    client->subscribe("g/#/x");  // refused before anything is sent
    ASSERT_TRUE(broker.waitFor([&] { return subscribing->unsubscribed != 0; }));
    // Subscribing and unsubscribing draw ids from one counter, 1 and then 2. The refused filter
    // leaves no trace at the broker, which sees a single SUBSCRIBE (0x80).
    EXPECT_EQ(subscribing->subscribed, 1u);
    EXPECT_EQ(subscribing->unsubscribed, 2u);
    EXPECT_EQ(broker.packetsOfType(0x80).size(), 1u);
}

}  // namespace
