/*
 * Drives the MQTT engine directly, without a loop thread, and compares the exact bytes it writes.
 * EnginePeer stands in for the broker: feed() gives bytes to the engine and returns its result,
 * and takeWritten() hands over what was written since the last call. Because that call also
 * empties the record, tests use it between steps to tell the output of one from the next.
 * Callbacks append to plain structs reached through the engine's user_data. Time moves when a test
 * advances the clock, and the retry and keepalive checks are mostly called by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HalyardFixture.h"
#include "halyard/MosquittoInternal.h"

namespace {

using namespace halyard;
using lumesca::test::concat;
using lumesca::test::EnginePeer;
using lumesca::test::mqttPacket;
using lumesca::test::mqttPublish;
using lumesca::test::mqttRemainingLength;
using lumesca::test::mqttString;
using lumesca::test::mqttWithMid;

class MqttWireTest : public lumesca::test::HalyardFixture {};

// What the callbacks below reported, in order of arrival. The engine reaches it through a raw
// pointer, so it has to live as long as packets are fed.
struct Delivered {
    std::vector<std::string> payloads;
    std::vector<int> published;
    std::vector<int> disconnects;
};

void wireOnMessage(mosquitto*, void* user, const mosquitto_message* message) {
    // The payload is copied by its range and not as a C string, so zero bytes survive and the
    // record does not depend on the message after the callback returns.
    static_cast<Delivered*>(user)->payloads.emplace_back(message->payload.begin(), message->payload.end());
}

void wireOnPublish(mosquitto*, void* user, int mid) {
    static_cast<Delivered*>(user)->published.push_back(mid);
}

void wireOnDisconnect(mosquitto*, void* user, int code) {
    static_cast<Delivered*>(user)->disconnects.push_back(code);
}

void wireListen(mosquitto* mosq, Delivered& delivered) {
    mosq->user_data = &delivered;
    engine_message_callback_set(mosq, &wireOnMessage);
    engine_publish_callback_set(mosq, &wireOnPublish);
    engine_disconnect_callback_set(mosq, &wireOnDisconnect);
}

TEST_F(MqttWireTest, ConnectIsTheImqVariantByteForByte) {
    // Remaining length 12 + (2 + u) + (2 + u) + (2 + s): the ids are sized to land on each encoding edge.
    struct Case {
        std::size_t userIdLength;
        std::size_t sessionIdLength;
        std::uint32_t remainingLength;
        std::vector<std::uint8_t> lengthBytes;
    };
    // In the first case 12 + 52 + 52 + 11 = 127, the last length that fits one byte; a session id
    // longer by one needs two. The second pair does the same around 16383, where a third byte is
    // added.
    const std::vector<Case> cases = {
        {50, 9, 127, {0x7F}},
        {50, 10, 128, {0x80, 0x01}},
        {8000, 365, 16383, {0xFF, 0x7F}},
        {8000, 366, 16384, {0x80, 0x80, 0x01}},
    };
    for (const auto& c : cases) {
        EnginePeer peer(std::string(c.userIdLength, 'u').c_str());
        const std::string userId(c.userIdLength, 'u');
        const std::string sessionId(c.sessionIdLength, 's');
        engine_set_credentials(peer.engine(), userId.c_str(), sessionId.c_str());
        ASSERT_EQ(_mosquitto_send_connect(peer.engine(), 600, true), MOSQ_ERR_SUCCESS);

        // After the name come protocol level 3, the flags 0xC2 (user name, password, clean
        // session) and the keepalive 0x0258 = 600. The user id is written twice, as client id and
        // as user name, and three zero bytes close the packet. With the five bytes of the name
        // these make the fixed 12.
        const auto expected = concat({{0x10}, c.lengthBytes, mqttString("IMQ"), {3, 0xC2, 0x02, 0x58},
                                      mqttString(userId), mqttString(userId), mqttString(sessionId), {0, 0, 0}});
        const auto written = peer.takeWritten();
        EXPECT_EQ(written.size(), 1 + c.lengthBytes.size() + c.remainingLength) << c.remainingLength;
        EXPECT_EQ(written, expected) << c.remainingLength;
        EXPECT_EQ(peer.engine()->keepalive, 600);
    }
}

TEST_F(MqttWireTest, ConnectSendsNoPasswordWithoutAUserName) {
    EnginePeer peer("1034_7");
    engine_set_credentials(peer.engine(), nullptr, "secret");
    ASSERT_EQ(_mosquitto_send_connect(peer.engine(), 600, true), MOSQ_ERR_SUCCESS);
    // MQTT does not allow a password without a user name, so the password is left out and its flag
    // too: 0x02 keeps clean session alone. The body is the fixed 12 bytes and 8 for the client id.
    EXPECT_EQ(peer.takeWritten(), concat({{0x10, 12 + 8}, mqttString("IMQ"), {3, 0x02, 0x02, 0x58},
                                          mqttString("1034_7"), {0, 0, 0}}));
}

TEST_F(MqttWireTest, RemainingLengthsEncodeUpToTheLargestAndNoFurther) {
    // A length byte carries seven bits, lowest first, and its high bit says that another follows.
    // So 128 is 80 01, that is 0 + 1 * 128, and four bytes end at 128^4 - 1 = 268435455.
    const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> cases = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
        {2097151, {0xFF, 0xFF, 0x7F}},
        {2097152, {0x80, 0x80, 0x80, 0x01}},
        {268435455, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& [length, bytes] : cases) {
        _mosquitto_packet packet;
        packet.command = PUBLISH;
        packet.remaining_length = length;
        ASSERT_EQ(_mosquitto_packet_alloc(packet), MOSQ_ERR_SUCCESS) << length;
        EXPECT_EQ(packet.packet_length, 1 + bytes.size() + length);
        EXPECT_EQ(std::vector<std::uint8_t>(packet.payload.begin() + 1, packet.payload.begin() + 1 + bytes.size()),
                  bytes)
            << length;
        // The position is left just behind the length bytes, where the body is to be written.
        EXPECT_EQ(packet.pos, 1 + bytes.size());
    }
    _mosquitto_packet tooLong;
    // This is 128^4, the first length that would need a fifth byte, which MQTT does not allow.
    tooLong.remaining_length = 268435456;
    EXPECT_EQ(_mosquitto_packet_alloc(tooLong), MOSQ_ERR_PAYLOAD_SIZE);
}

TEST_F(MqttWireTest, PublishAndAcknowledgementsAreLaidOutAsTheBrokerReadsThem) {
    EnginePeer peer;
    int mid = 0;
    ASSERT_EQ(engine_publish(peer.engine(), &mid, "u/m/1034_2/1034_7", 3, "abc", 1, false), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(mid, 1);
    // 0x32 is a PUBLISH with QoS 1. The resend below differs in the DUP bit alone, 0x32 + 0x08 =
    // 0x3A, and keeps its message id.
    EXPECT_EQ(peer.takeWritten(), mqttPublish(0x32, "u/m/1034_2/1034_7", 1, "abc"));
    // A resend after a reconnect carries DUP.
    _mosquitto_messages_reconnect_reset(peer.engine());
    // The reset puts the unacknowledged message back in line, and the retry check is what writes
    // it. The clock does not have to move in between.
    _mosquitto_message_retry_check(peer.engine());
    EXPECT_EQ(peer.takeWritten(), mqttPublish(0x3A, "u/m/1034_2/1034_7", 1, "abc"));

    ASSERT_EQ(_mosquitto_send_pubrel(peer.engine(), 9, false), MOSQ_ERR_SUCCESS);
    ASSERT_EQ(_mosquitto_send_pubrel(peer.engine(), 9, true), MOSQ_ERR_SUCCESS);
    ASSERT_EQ(_mosquitto_send_pingreq(peer.engine()), MOSQ_ERR_SUCCESS);
    // The disconnect has to be last, since it closes the socket and anything after it could not be
    // written.
    ASSERT_EQ(engine_disconnect(peer.engine()), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(peer.takeWritten(), concat({mqttWithMid(0x62, 9), mqttWithMid(0x6A, 9), {0xC0, 0x00}, {0xE0, 0x00}}));
    EXPECT_LT(peer.engine()->socket.load(), 0) << "DISCONNECT closes the socket once written";
}

TEST_F(MqttWireTest, TopicChecksRefuseWildcardsInPublishesAndMisplacedOnesInFilters) {
    EnginePeer peer;
    // "a+" is refused as well: in a topic to publish to, a wildcard character is wrong wherever it
    // stands.
    for (const char* topic : {"", "a/+/b", "a/#", "#", "a+"}) {
        EXPECT_EQ(engine_publish(peer.engine(), nullptr, topic, 1, "x", 1, false), MOSQ_ERR_INVAL) << topic;
    }
    EXPECT_EQ(engine_publish(peer.engine(), nullptr, "u/m/a/b", 1, "x", 3, false), MOSQ_ERR_INVAL);
    // In a filter, + must fill a whole level, and # must fill the last one. The refused filters
    // below break one of these rules each.
    for (const char* filter : {"a/+/b", "a/#", "#", "+", "a/b"}) {
        EXPECT_EQ(engine_subscribe(peer.engine(), nullptr, filter, 1), MOSQ_ERR_SUCCESS) << filter;
    }
    for (const char* filter : {"a+", "a/#/b", "a#", "+a/b"}) {
        EXPECT_EQ(engine_subscribe(peer.engine(), nullptr, filter, 1), MOSQ_ERR_INVAL) << filter;
    }
    EXPECT_EQ(peer.engine()->outgoing_count, 0) << "refused publishes keep nothing";
}

TEST_F(MqttWireTest, MessageIdsSkipZeroWhenTheyWrap) {
    EnginePeer peer;
    // Ids have 16 bits. After 65535 the counter wraps to 0, which MQTT reserves, so the next id is
    // 1.
    peer.engine()->mid_counter = 65534;
    EXPECT_EQ(_mosquitto_mid_generate(peer.engine()), 65535);
    EXPECT_EQ(_mosquitto_mid_generate(peer.engine()), 1);
}

// What the broker had been sent by the time each message was delivered, and the messages.
struct WireDeliveryWatch {
    // Lets the callback look at the engine's output while feed() is still running, before the
    // answer to the message can be mixed in.
    EnginePeer* peer = nullptr;
    std::vector<std::string> payloads;
    std::vector<std::vector<std::uint8_t>> writtenBeforeDelivery;
};

void wireOnMessageWatched(mosquitto*, void* user, const mosquitto_message* message) {
    auto& watch = *static_cast<WireDeliveryWatch*>(user);
    watch.payloads.emplace_back(message->payload.begin(), message->payload.end());
    // Whatever is found here was written before the delivery returned. Taking it out leaves the
    // later answer alone for the check after feed().
    watch.writtenBeforeDelivery.push_back(watch.peer->takeWritten());
}

TEST_F(MqttWireTest, AMessageIsAnsweredOnlyAfterItsDeliveryReturns) {
    struct Case {
        const char* what;
        std::uint8_t header;
        std::string payload;
        std::vector<std::uint8_t> answer;
    };
    // The id 0x0102 has two different bytes, so an answer with them swapped would not match. QoS 0
    // has no answer, QoS 1 gets a PUBACK (0x40) and QoS 2 a PUBREC (0x50), whether or not the
    // message was a resend.
    const std::vector<Case> cases = {
        {"QoS 0", 0x30, "hi", {}},
        {"QoS 0, empty", 0x30, "", {}},
        {"QoS 1", 0x32, "hi", mqttWithMid(0x40, 0x0102)},
        {"QoS 1, resent", 0x3A, "hi", mqttWithMid(0x40, 0x0102)},
        {"QoS 2", 0x34, "hi", mqttWithMid(0x50, 0x0102)},
        {"QoS 2, resent", 0x3C, "hi", mqttWithMid(0x50, 0x0102)},
    };
    for (const auto& c : cases) {
        EnginePeer peer;
        WireDeliveryWatch watch{&peer, {}, {}};
        peer.engine()->user_data = &watch;
        engine_message_callback_set(peer.engine(), &wireOnMessageWatched);
        EXPECT_EQ(peer.feed(mqttPublish(c.header, "u/m/1034_7/1034_2", 0x0102, c.payload)), MOSQ_ERR_SUCCESS)
            << c.what;
        EXPECT_EQ(watch.payloads, std::vector<std::string>{c.payload}) << c.what;
        // The expected value is one entry that is itself empty: one delivery, with nothing written
        // before it.
        EXPECT_EQ(watch.writtenBeforeDelivery, std::vector<std::vector<std::uint8_t>>{{}})
            << c.what << ": the broker was answered before the message was delivered";
        EXPECT_EQ(peer.takeWritten(), c.answer) << c.what;
    }
}

// A QoS 2 message is delivered when it arrives, since after our PUBREC the broker repeats only its PUBREL.
TEST_F(MqttWireTest, QosTwoResentBeforePubrelIsDeliveredOnceAndEachPubrelIsCompleted) {
    EnginePeer peer;
    Delivered delivered;
    wireListen(peer.engine(), delivered);
    EXPECT_EQ(peer.feed(mqttPublish(0x34, "g/m/9/1034_2", 7, "once")), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(peer.feed(mqttPublish(0x3C, "g/m/9/1034_2", 7, "once")), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(delivered.payloads, std::vector<std::string>{"once"});
    // The id stays on record until its PUBREL comes. That record is what lets the engine recognise
    // the repeat and answer it without a second delivery.
    EXPECT_EQ(peer.engine()->incoming_count, 1);
    EXPECT_EQ(peer.takeWritten(), concat({mqttWithMid(0x50, 7), mqttWithMid(0x50, 7)}));

    // The second PUBREL is one the broker repeats after its PUBCOMP was lost, or one that finds a process
    // that ended after its PUBREC: either is completed.
    EXPECT_EQ(peer.feed(mqttWithMid(0x62, 7)), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(peer.feed(mqttWithMid(0x62, 7)), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(delivered.payloads, std::vector<std::string>{"once"});
    EXPECT_EQ(peer.takeWritten(), concat({mqttWithMid(0x70, 7), mqttWithMid(0x70, 7)}));
    // A PUBREL for an id no longer on record must not lower the counters again, so both stay at 0
    // after the second one.
    EXPECT_EQ(peer.engine()->incoming_count, 0);
    EXPECT_EQ(peer.engine()->in_flight, 0);

    // Once its PUBREL has come, the same id is a new message.
    EXPECT_EQ(peer.feed(mqttPublish(0x34, "g/m/9/1034_2", 7, "next")), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(delivered.payloads, (std::vector<std::string>{"once", "next"}));
}

TEST_F(MqttWireTest, BrokerAcknowledgementsDriveTheOutgoingHandshakes) {
    EnginePeer peer;
    Delivered delivered;
    wireListen(peer.engine(), delivered);
    engine_publish(peer.engine(), nullptr, "u/m/a/b", 1, "1", 1, false);
    engine_publish(peer.engine(), nullptr, "u/m/a/b", 1, "2", 2, false);
    // Discards the two publishes, which took the ids 1 and 2 on this new engine, so that the next
    // check sees the answer to the PUBREC alone.
    peer.takeWritten();
    EXPECT_EQ(peer.feed(mqttWithMid(0x40, 1)), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(peer.feed(mqttWithMid(0x40, 99)), MOSQ_ERR_SUCCESS) << "an unknown PUBACK is ignored";
    EXPECT_EQ(peer.feed(mqttWithMid(0x50, 2)), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(peer.takeWritten(), mqttWithMid(0x62, 2));
    // A QoS 2 message counts as published with its PUBCOMP and not with the PUBREC before, so id 2
    // is reported here, after id 1.
    EXPECT_EQ(peer.feed(mqttWithMid(0x70, 2)), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(delivered.published, (std::vector<int>{1, 2}));
    EXPECT_EQ(peer.engine()->outgoing_count, 0);
    EXPECT_EQ(peer.engine()->in_flight, 0);
}

TEST_F(MqttWireTest, MalformedPacketsEndTheConnectionWithTheirResult) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int result;
    };
    // The string past the end claims 0x0010 = 16 bytes where one follows. 0x36 sets both QoS bits,
    // which stands for no valid level. Refusal codes end at 5, so a CONNACK with 6 is a protocol
    // error and not a refusal.
    const std::vector<Case> cases = {
        {"empty topic", mqttPublish(0x30, "", 0, "x"), MOSQ_ERR_PROTOCOL},
        {"QoS 3", mqttPublish(0x36, "a", 1, "x"), MOSQ_ERR_PROTOCOL},
        {"a string past the end", mqttPacket(0x30, {0x00, 0x10, 'a'}), MOSQ_ERR_PROTOCOL},
        {"a CONNECT from the broker", mqttPacket(0x10, {0}), MOSQ_ERR_PROTOCOL},
        {"a SUBSCRIBE from the broker", mqttPacket(0x82, {0, 1}), MOSQ_ERR_PROTOCOL},
        {"an unknown PUBREC", mqttWithMid(0x50, 0x1234), MOSQ_ERR_NOT_FOUND},
        {"a CONNACK refusal", mqttPacket(0x20, {0, 5}), MOSQ_ERR_CONN_REFUSED},
        {"a CONNACK code beyond 5", mqttPacket(0x20, {0, 6}), MOSQ_ERR_PROTOCOL},
        {"a fifth length byte", {0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, MOSQ_ERR_PROTOCOL},
    };
    for (const auto& c : cases) {
        // A new peer for each case, since an error ends the connection and would spoil the next
        // one.
        EnginePeer peer;
        EXPECT_EQ(peer.feed(c.bytes), c.result) << c.what;
    }
}

TEST_F(MqttWireTest, AnOversizedDeclaredLengthIsRefusedBeforeAnyMemoryIsTaken) {
    // One above the engine's own limit, and the largest length the encoding can express. Just the
    // header is fed, so the refusal has to come from the declared length.
    for (const std::uint32_t length : {kMqttMaxIncomingPacketLength + 1, kMqttMaxRemainingLength}) {
        EnginePeer peer;
        EXPECT_EQ(peer.feed(concat({{0x32}, mqttRemainingLength(length)})), MOSQ_ERR_PROTOCOL) << length;
        EXPECT_TRUE(peer.engine()->read_packet.payload.empty());
    }
    // The largest accepted body still reads.
    EnginePeer peer;
    Delivered delivered;
    wireListen(peer.engine(), delivered);
    // The body also holds two bytes of topic length and the one-byte topic; QoS 0 has no message
    // id. The payload takes the rest, so the packet lands exactly on the limit.
    const std::string large(kMqttMaxIncomingPacketLength - 2 - 1, 'v');
    const auto packet = mqttPublish(0x30, "a", 0, large);
    ASSERT_EQ(packet.size(), 1 + mqttRemainingLength(kMqttMaxIncomingPacketLength).size() + kMqttMaxIncomingPacketLength);
    std::size_t sent = 0;
    int rc = MOSQ_ERR_SUCCESS;
    // Fed in pieces of at most 65536 bytes, the last one being whatever remains. The loop ends
    // with the delivery or with the first error.
    while (rc == MOSQ_ERR_SUCCESS && delivered.payloads.empty()) {
        const std::size_t step = std::min<std::size_t>(65536, packet.size() - sent);
        rc = peer.feed(std::vector<std::uint8_t>(packet.begin() + static_cast<std::ptrdiff_t>(sent),
                                                 packet.begin() + static_cast<std::ptrdiff_t>(sent + step)));
        sent += step;
    }
    ASSERT_EQ(delivered.payloads.size(), 1u);
    EXPECT_EQ(delivered.payloads[0].size(), large.size());
}

TEST_F(MqttWireTest, APacketArrivingByteByByteIsAssembledOverManyReads) {
    EnginePeer peer;
    Delivered delivered;
    wireListen(peer.engine(), delivered);
    const auto packet = concat({mqttPublish(0x32, "u/m/1034_7/x", 3, "pieces"), mqttPublish(0x30, "t", 0, "next")});
    // Every read ends inside the header, the length or the body, or just at the end of a packet.
    // The engine has to keep its place between calls and begin the second packet right where the
    // first ends.
    for (const std::uint8_t byte : packet) {
        ASSERT_EQ(peer.feed({byte}), MOSQ_ERR_SUCCESS);
    }
    EXPECT_EQ(delivered.payloads, (std::vector<std::string>{"pieces", "next"}));
}

TEST_F(MqttWireTest, KeepAliveSendsPingreqAfterSilenceAndDropsWithoutPingresp) {
    EnginePeer peer;
    Delivered delivered;
    wireListen(peer.engine(), delivered);
    peer.engine()->keepalive = 600;
    // No CONNACK was exchanged here, so the connected state is set by hand for the keepalive
    // check.
    peer.engine()->state = mosq_cs_connected;
    // One second short of the keepalive nothing may be sent; the next second reaches 600 and
    // brings the PINGREQ.
    clock().advance(599);
    _mosquitto_check_keepalive(peer.engine());
    EXPECT_TRUE(peer.takeWritten().empty());
    clock().advance(1);
    _mosquitto_check_keepalive(peer.engine());
    EXPECT_EQ(peer.takeWritten(), (std::vector<std::uint8_t>{0xC0, 0x00}));
    EXPECT_NE(peer.engine()->ping_sent_time.load(), 0);
    EXPECT_EQ(peer.feed({0xD0, 0x00}), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(peer.engine()->ping_sent_time.load(), 0) << "PINGRESP clears the pending ping";

    // The second ping gets no answer, so another 600 seconds without a PINGRESP end the
    // connection.
    clock().advance(600);
    _mosquitto_check_keepalive(peer.engine());
    EXPECT_EQ(peer.takeWritten(), (std::vector<std::uint8_t>{0xC0, 0x00}));
    clock().advance(600);
    // The loop runs the keepalive check itself. Its result says that the connection was lost,
    // while the disconnect callback receives the more exact keepalive code.
    EXPECT_EQ(engine_loop(peer.engine(), 0, 1), MOSQ_ERR_CONN_LOST);
    EXPECT_EQ(delivered.disconnects, std::vector<int>{MOSQ_DISCONNECT_KEEPALIVE});
    EXPECT_LT(peer.engine()->socket.load(), 0);
}

// Counts the PUBLISH packets whose DUP bit equals dup, walking from header to header. It expects
// whole packets, since each declared length is trusted to lead to the next header.
std::size_t wirePublishCount(const std::vector<std::uint8_t>& written, bool dup) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos + 1 < written.size();) {
        if ((written[pos] & 0xF0) == PUBLISH && ((written[pos] & 0x08) != 0) == dup) {
            ++count;
        }
        std::uint32_t length = 0;
        std::uint32_t multiplier = 1;
        std::size_t lengthBytes = 0;
        // Decodes the remaining length: the low seven bits of each byte are weighted by 1, 128,
        // 16384 and so on, until a byte without the high bit. For 80 01 this gives 0 + 1 * 128 =
        // 128, and the next packet starts 1 + 2 + 128 bytes on.
        do {
            length += (written[pos + 1 + lengthBytes] & 127u) * multiplier;
            multiplier *= 128;
        } while ((written[pos + 1 + lengthBytes++] & 128) != 0);
        pos += 1 + lengthBytes + length;
    }
    return count;
}

TEST_F(MqttWireTest, TheInFlightWindowHoldsTwentyAndEachAckLetsOneMoreOut) {
    EnginePeer peer;
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(engine_publish(peer.engine(), nullptr, "u/m/a/b", 1, "x", 1, false), MOSQ_ERR_SUCCESS);
    }
    EXPECT_EQ(wirePublishCount(peer.takeWritten(), false), 20u);
    EXPECT_EQ(peer.engine()->in_flight, 20);
    EXPECT_EQ(peer.engine()->outgoing_count, 25);
    // Each acknowledgement frees one of the 20 places, and the engine fills it at once with a
    // waiting message, without a retry check.
    for (std::uint16_t mid = 1; mid <= 5; ++mid) {
        peer.feed(mqttWithMid(0x40, mid));
        EXPECT_EQ(wirePublishCount(peer.takeWritten(), false), 1u) << mid;
    }
    // Five of the 25 are finished and the remaining 20 have been sent, so both counts meet at 20
    // and nothing waits any longer.
    EXPECT_EQ(peer.engine()->in_flight, 20);
    EXPECT_EQ(peer.engine()->outgoing_count, 20);
}

TEST_F(MqttWireTest, AQosOnePublishThatFindsTheConnectionGoneIsAcceptedAndKeptForTheReconnect) {
    EnginePeer peer;
    peer.closeBrokerSide();
    int mid = 0;
    EXPECT_EQ(engine_publish(peer.engine(), &mid, "u/m/a/b", 1, "x", 1, false), MOSQ_ERR_NO_CONN)
        << "a refusal here would report a message as failed that the reconnect still delivers";
    // The result alone does not tell whether the message was taken. The id is set and the message
    // is kept, so a caller has to look at the id even when the result is an error.
    EXPECT_NE(mid, 0);
    EXPECT_EQ(peer.engine()->outgoing_count, 1);
}

TEST_F(MqttWireTest, AReconnectWithALargeBacklogKeepsTheFullWindowForTheRestOfTheConnection) {
    EnginePeer peer;
    // Twenty of these go out and 25 wait behind the window.
    for (int i = 0; i < 45; ++i) {
        engine_publish(peer.engine(), nullptr, "u/m/a/b", 1, "x", 1, false);
    }
    peer.takeWritten();
    _mosquitto_messages_reconnect_reset(peer.engine());
    EXPECT_EQ(peer.engine()->in_flight, 20) << "only what will really be in flight is counted";
    _mosquitto_message_retry_check(peer.engine());
    // A second check at the same time must send nothing more, or the count below would be 40.
    _mosquitto_message_retry_check(peer.engine());
    EXPECT_EQ(wirePublishCount(peer.takeWritten(), true), 20u) << "each resent once, with DUP";

    for (std::uint16_t mid = 1; mid <= 45; ++mid) {
        peer.feed(mqttWithMid(0x40, mid));
    }
    // The first 25 acknowledgements each let one waiting message out. These go without DUP,
    // because they were never sent before; the last 20 acknowledgements just empty the window.
    EXPECT_EQ(wirePublishCount(peer.takeWritten(), false), 25u) << "the backlog drains as acks come";
    EXPECT_EQ(peer.engine()->in_flight, 0);
    EXPECT_EQ(peer.engine()->outgoing_count, 0);
    // A counter left too high after the reconnect would hold this message back in the queue.
    ASSERT_EQ(engine_publish(peer.engine(), nullptr, "u/m/a/b", 1, "x", 1, false), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(wirePublishCount(peer.takeWritten(), false), 1u) << "a new publish goes out at once";
}

}  // namespace
