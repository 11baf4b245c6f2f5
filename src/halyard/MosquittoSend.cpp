/*
 * Builds the outgoing MQTT packets and hands them to the send queue. Each send function works out
 * the exact remaining length, gets a buffer with its fixed header from sendPacketOf, writes the
 * fields in wire order and passes ownership to _mosquitto_packet_queue. That function either
 * writes at once on the calling thread or wakes the engine to do it. Success therefore means the
 * packet was accepted, not that the broker has received it. The queue and the packet being sent
 * are shared state, guarded by separate mutexes.
 */
#include <cstring>

#include "halyard/MosquittoInternal.h"

namespace halyard {
namespace {

// Returns null exactly when rc holds an error, so callers test the pointer and pass rc on. On
// success pos stands just past the fixed header, ready for the first field.
std::unique_ptr<_mosquitto_packet> sendPacketOf(std::uint8_t command, std::uint32_t remaining_length, int& rc) {
    auto packet = std::make_unique<_mosquitto_packet>();
    packet->command = command;
    packet->remaining_length = remaining_length;
    rc = _mosquitto_packet_alloc(*packet);
    if (rc != MOSQ_ERR_SUCCESS) {
        return nullptr;
    }
    return packet;
}

const char* sendCommandName(std::uint8_t command) {
    // Flags are masked off first, so PUBREL | 0x02 is still named PUBREL.
    switch (command & 0xF0) {
        case PUBACK: return "PUBACK";
        case PUBREC: return "PUBREC";
        case PUBREL: return "PUBREL";
        case PUBCOMP: return "PUBCOMP";
        case PINGREQ: return "PINGREQ";
        case PINGRESP: return "PINGRESP";
        case DISCONNECT: return "DISCONNECT";
        default: return "?";
    }
}

}  // namespace

bool _mosquitto_send_pending(mosquitto* mosq) {
    // Both mutexes are held so that the current packet and the queue are judged together. Code
    // that takes both must keep this order, or two threads could deadlock.
    std::lock_guard current_lock(mosq->current_out_packet_mutex);
    std::lock_guard queue_lock(mosq->out_packet_mutex);
    return mosq->send_current || !mosq->send_queue.empty();
}

int _mosquitto_packet_queue(mosquitto* mosq, std::unique_ptr<_mosquitto_packet> packet) {
    // Until now pos marked where to write the next field; from here it counts from the start of
    // the buffer for sending, with bytes_left covering header and body.
    packet->pos = 0;
    packet->bytes_left = packet->packet_length;
    {
        // The lock ends with this block because _mosquitto_send_pending, called below, takes the
        // same mutex. After the move, packet is null and must not be used.
        std::lock_guard lock(mosq->out_packet_mutex);
        mosq->send_queue.push_back(std::move(packet));
    }
    // Writing here is limited to calls outside a callback on a client without a threaded loop.
    // Otherwise the packet is left to the engine, and the success returned says nothing about the
    // later write.
    if (!mosq->callback_running.load() && !mosq->loop_threaded) {
        const int rc = engine_packet_write(mosq);
        // A waiting pass is woken only for what this write left over: a packet written whole here needs no
        // pass, and a wake-up for each one would cost a system call and a pass per message.
        if (_mosquitto_send_pending(mosq)) {
            engine_wake(mosq);
        }
        return rc;
    }
    engine_wake(mosq);
    return MOSQ_ERR_SUCCESS;
}

int _mosquitto_send_connect(mosquitto* mosq, std::uint16_t keepalive, bool clean_session) {
    static constexpr std::string_view kConnectProtocolName = "IMQ";
    static constexpr std::uint8_t kConnectProtocolLevel = 3;
    // The broker counts CONNECT as if its variable header had MQTT 3.1's 12 bytes; ours has 9, and the
    // three bytes left over are sent as zeros after the last payload field.
    static constexpr std::uint32_t kConnectCountedHeaderLength = 12;
    static constexpr std::uint32_t kConnectFillLength = 3;

    const bool has_username = mosq->username.has_value();
    // MQTT does not allow a password without a username, so a password set alone is left out of
    // both the flags and the payload.
    const bool has_password = has_username && mosq->password.has_value();
    std::uint64_t payload_length = 2 + mosq->id.size();
    if (has_username) {
        payload_length += 2 + mosq->username->size();
    }
    if (has_password) {
        payload_length += 2 + mosq->password->size();
    }
    // The sum is checked in 64 bits before it is narrowed to 32 bits below.
    if (payload_length + kConnectCountedHeaderLength > kMqttMaxRemainingLength) {
        return MOSQ_ERR_PAYLOAD_SIZE;
    }
    int rc = MOSQ_ERR_SUCCESS;
    // With a ten-byte id and no username, payload_length is 12 and the remaining length 24, so the
    // buffer has 26 bytes. The fields end at 2 + 9 + 12 = 23, and the three fill bytes complete
    // it.
    auto packet =
        sendPacketOf(CONNECT, static_cast<std::uint32_t>(kConnectCountedHeaderLength + payload_length), rc);
    if (!packet) {
        return rc;
    }
    std::uint8_t flags = 0;
    if (clean_session) {
        flags |= 0x02;
    }
    if (has_password) {
        flags |= 0x40;
    }
    if (has_username) {
        flags |= 0x80;
    }
    _mosquitto_write_string(*packet, kConnectProtocolName);
    _mosquitto_write_byte(*packet, kConnectProtocolLevel);
    _mosquitto_write_byte(*packet, flags);
    _mosquitto_write_uint16(*packet, keepalive);
    // The order id, username, password is fixed by MQTT; the broker uses the flags to tell which
    // of the last two are present.
    _mosquitto_write_string(*packet, mosq->id);
    if (has_username) {
        _mosquitto_write_string(*packet, *mosq->username);
    }
    if (has_password) {
        _mosquitto_write_string(*packet, *mosq->password);
    }
    packet->pos += kConnectFillLength;  // the buffer is zeroed when allocated

    mosq->keepalive = keepalive;
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s sending CONNECT", mosq->id.c_str());
    return _mosquitto_packet_queue(mosq, std::move(packet));
}

int _mosquitto_send_disconnect(mosquitto* mosq) {
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s sending DISCONNECT", mosq->id.c_str());
    return _mosquitto_send_simple_command(mosq, DISCONNECT);
}

int _mosquitto_send_publish(mosquitto* mosq, std::uint16_t mid, std::string_view topic,
                            std::span<const std::uint8_t> payload, int qos, bool retain, bool dup) {
    // Without a socket nothing is queued, so the caller learns at once that there is no
    // connection. _mosquitto_send_real_publish does not make this test itself.
    if (mosq->socket.load() < 0) {
        return MOSQ_ERR_NO_CONN;
    }
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s sending PUBLISH (d%d, q%d, r%d, m%d, '%.*s', ... (%ld bytes))",
                          mosq->id.c_str(), dup ? 1 : 0, qos, retain ? 1 : 0, mid, static_cast<int>(topic.size()),
                          topic.data(), static_cast<long>(payload.size()));
    return _mosquitto_send_real_publish(mosq, mid, topic, payload, qos, retain, dup);
}

int _mosquitto_send_real_publish(mosquitto* mosq, std::uint16_t mid, std::string_view topic,
                                 std::span<const std::uint8_t> payload, int qos, bool retain, bool dup) {
    // Two bytes for the topic's length prefix, the topic, the payload, and two for the id above
    // QoS 0: topic "a/b" with five payload bytes at QoS 1 gives 2 + 3 + 5 + 2 = 12.
    const std::uint64_t remaining = 2 + topic.size() + payload.size() + (qos > 0 ? 2 : 0);
    if (remaining > kMqttMaxRemainingLength) {
        return MOSQ_ERR_PAYLOAD_SIZE;
    }
    // The flags share the command byte: dup is bit 3, QoS bits 1 and 2, retain bit 0. This is the
    // layout _mosquitto_handle_publish takes apart.
    const auto command =
        static_cast<std::uint8_t>(PUBLISH | (dup ? 0x08 : 0) | ((qos & 0x03) << 1) | (retain ? 1 : 0));
    int rc = MOSQ_ERR_SUCCESS;
    auto packet = sendPacketOf(command, static_cast<std::uint32_t>(remaining), rc);
    if (!packet) {
        return rc;
    }
    packet->mid = mid;
    _mosquitto_write_string(*packet, topic);
    // This condition must match the one in remaining, or the fields would no longer fill the
    // buffer exactly.
    if (qos > 0) {
        _mosquitto_write_uint16(*packet, mid);
    }
    _mosquitto_write_bytes(*packet, payload.data(), static_cast<std::uint32_t>(payload.size()));
    return _mosquitto_packet_queue(mosq, std::move(packet));
}

// Builds a four-byte packet: command, a remaining length of 2, then the id with its high byte
// first. dup sets 0x08 in the command byte.
int _mosquitto_send_command_with_mid(mosquitto* mosq, std::uint8_t command, std::uint16_t mid, bool dup) {
    if (dup) {
        command |= 0x08;
    }
    int rc = MOSQ_ERR_SUCCESS;
    auto packet = sendPacketOf(command, 2, rc);
    if (!packet) {
        return rc;
    }
    _mosquitto_write_uint16(*packet, mid);
    return _mosquitto_packet_queue(mosq, std::move(packet));
}

// For commands with no body: the packet is the command byte and a zero length, two bytes in all.
int _mosquitto_send_simple_command(mosquitto* mosq, std::uint8_t command) {
    int rc = MOSQ_ERR_SUCCESS;
    auto packet = sendPacketOf(command, 0, rc);
    if (!packet) {
        return rc;
    }
    return _mosquitto_packet_queue(mosq, std::move(packet));
}

int _mosquitto_send_pingreq(mosquitto* mosq) {
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s sending PINGREQ", mosq->id.c_str());
    const int rc = _mosquitto_send_simple_command(mosq, PINGREQ);
    // The time is recorded on success alone, so a ping that could not be queued or written does
    // not count as sent.
    if (rc == MOSQ_ERR_SUCCESS) {
        mosq->ping_sent_time = engine_time();
    }
    return rc;
}

int _mosquitto_send_pingresp(mosquitto* mosq) {
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s sending PINGRESP", mosq->id.c_str());
    return _mosquitto_send_simple_command(mosq, PINGRESP);
}

namespace {

int sendAcknowledgement(mosquitto* mosq, std::uint8_t command, std::uint16_t mid, bool dup) {
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s sending %s (Mid: %d)", mosq->id.c_str(),
                          sendCommandName(command), mid);
    return _mosquitto_send_command_with_mid(mosq, command, mid, dup);
}

}  // namespace

int _mosquitto_send_puback(mosquitto* mosq, std::uint16_t mid) {
    return sendAcknowledgement(mosq, PUBACK, mid, false);
}

int _mosquitto_send_pubrec(mosquitto* mosq, std::uint16_t mid) {
    return sendAcknowledgement(mosq, PUBREC, mid, false);
}

int _mosquitto_send_pubrel(mosquitto* mosq, std::uint16_t mid, bool dup) {
    // MQTT requires the low four bits of PUBREL to be 0010, which the 0x02 supplies; SUBSCRIBE and
    // UNSUBSCRIBE below need the same.
    return sendAcknowledgement(mosq, PUBREL | 0x02, mid, dup);
}

int _mosquitto_send_pubcomp(mosquitto* mosq, std::uint16_t mid) {
    return sendAcknowledgement(mosq, PUBCOMP, mid, false);
}

int _mosquitto_send_subscribe(mosquitto* mosq, int* mid, std::string_view filter, int qos) {
    const std::uint16_t local_mid = _mosquitto_mid_generate(mosq);
    // The id is handed out before anything is sent, so the caller can match it with the one
    // on_subscribe reports. It is set even if the send then fails; a null mid means the caller
    // does not want it.
    if (mid) {
        *mid = local_mid;
    }
    int rc = MOSQ_ERR_SUCCESS;
    // Id, length prefix, filter and one QoS byte: for "a/#" that is 2 + 2 + 3 + 1 = 8.
    auto packet = sendPacketOf(SUBSCRIBE | 0x02, static_cast<std::uint32_t>(2 + 2 + filter.size() + 1), rc);
    if (!packet) {
        return rc;
    }
    _mosquitto_write_uint16(*packet, local_mid);
    _mosquitto_write_string(*packet, filter);
    _mosquitto_write_byte(*packet, static_cast<std::uint8_t>(qos));
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s sending SUBSCRIBE (Mid: %d, Topic: %.*s, QoS: %d)",
                          mosq->id.c_str(), local_mid, static_cast<int>(filter.size()), filter.data(), qos);
    return _mosquitto_packet_queue(mosq, std::move(packet));
}

int _mosquitto_send_unsubscribe(mosquitto* mosq, int* mid, std::string_view filter) {
    const std::uint16_t local_mid = _mosquitto_mid_generate(mosq);
    if (mid) {
        *mid = local_mid;
    }
    int rc = MOSQ_ERR_SUCCESS;
    // The same layout as SUBSCRIBE without the QoS byte, so "a/#" gives 7.
    auto packet = sendPacketOf(UNSUBSCRIBE | 0x02, static_cast<std::uint32_t>(2 + 2 + filter.size()), rc);
    if (!packet) {
        return rc;
    }
    _mosquitto_write_uint16(*packet, local_mid);
    _mosquitto_write_string(*packet, filter);
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s sending UNSUBSCRIBE (Mid: %d, Topic: %.*s)",
                          mosq->id.c_str(), local_mid, static_cast<int>(filter.size()), filter.data());
    return _mosquitto_packet_queue(mosq, std::move(packet));
}

}  // namespace halyard
