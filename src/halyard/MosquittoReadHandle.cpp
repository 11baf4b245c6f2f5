/*
 * Handles one received packet, already held in mosq->read_packet, according to its command. The
 * handlers read the fields in wire order through the packet read functions, then change connection
 * or message state, run a user callback or queue a reply. The QoS exchanges span several packets
 * tied together by message id: PUBLISH is answered by PUBACK or PUBREC, PUBREC by PUBREL, and
 * PUBREL by PUBCOMP. A result other than MOSQ_ERR_SUCCESS goes back through
 * _mosquitto_packet_handle to its caller.
 */
#include "halyard/MosquittoInternal.h"

namespace halyard {

int _mosquitto_packet_handle(mosquitto* mosq) {
    // The high four bits select the packet type; the low four are flags, which
    // _mosquitto_handle_publish decodes for itself.
    switch (mosq->read_packet.command & 0xF0) {
        case CONNACK: return _mosquitto_handle_connack(mosq);
        case PUBLISH: return _mosquitto_handle_publish(mosq);
        case PUBACK: return _mosquitto_handle_pubackcomp(mosq, "PUBACK");
        case PUBREC: return _mosquitto_handle_pubrec(mosq);
        case PUBREL: return _mosquitto_handle_pubrel(mosq);
        case PUBCOMP: return _mosquitto_handle_pubackcomp(mosq, "PUBCOMP");
        case SUBACK: return _mosquitto_handle_suback(mosq);
        case UNSUBACK: return _mosquitto_handle_unsuback(mosq);
        case PINGREQ: return _mosquitto_handle_pingreq(mosq);
        case PINGRESP: return _mosquitto_handle_pingresp(mosq);
        default:
            _mosquitto_log_printf(mosq, MOSQ_LOG_ERR, "Error: Unrecognised command %d\n",
                                  mosq->read_packet.command & 0xF0);
            return MOSQ_ERR_PROTOCOL;
    }
}

int _mosquitto_handle_connack(mosquitto* mosq) {
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s received CONNACK", mosq->id.c_str());
    std::uint8_t ignored = 0;
    std::uint8_t code = 0;
    // The first byte is read just to step over it; the second is the broker's return code.
    if (_mosquitto_read_byte(mosq->read_packet, ignored) != MOSQ_ERR_SUCCESS ||
        _mosquitto_read_byte(mosq->read_packet, code) != MOSQ_ERR_SUCCESS) {
        return MOSQ_ERR_PROTOCOL;
    }
    // The state changes before the callback, so user code already sees a connected client. The
    // lock ends with this block and is not held while that code runs.
    if (code == 0) {
        std::lock_guard lock(mosq->state_mutex);
        mosq->state = mosq_cs_connected;
    }
    _mosquitto_do_connect_callback(mosq, code);
    if (code == 0) {
        return MOSQ_ERR_SUCCESS;
    }
    // Codes 1 to 5 are the refusals MQTT 3.1 defines; a higher code is treated as a protocol
    // error. The connect callback has been told of the code in both cases.
    return code <= 5 ? MOSQ_ERR_CONN_REFUSED : MOSQ_ERR_PROTOCOL;
}

int _mosquitto_handle_publish(mosquitto* mosq) {
    _mosquitto_packet& packet = mosq->read_packet;
    // The flags sit in the low four bits: 0x3B, for example, has 0x08 set for dup, (0x3B & 0x06)
    // >> 1 = 1 for QoS 1, and 0x01 set for retain.
    const std::uint8_t header = packet.command;
    const bool dup = (header & 0x08) != 0;
    const int qos = (header & 0x06) >> 1;
    mosquitto_message_all message;
    message.dup = dup;
    message.msg.dup = dup;
    message.msg.qos = qos;
    message.msg.retain = (header & 0x01) != 0;
    if (const int rc = _mosquitto_read_string(packet, message.msg.topic); rc != MOSQ_ERR_SUCCESS) {
        return rc;
    }
    if (message.msg.topic.empty() || qos == 3) {
        return MOSQ_ERR_PROTOCOL;
    }
    // A QoS 0 PUBLISH has no id on the wire; reading one would swallow the first two payload
    // bytes.
    if (qos > 0) {
        if (const int rc = _mosquitto_read_uint16(packet, message.msg.mid); rc != MOSQ_ERR_SUCCESS) {
            return rc;
        }
    }
    // The payload has no length of its own: it is whatever follows the topic and id. With
    // remaining_length 20, a three-byte topic and QoS 1, pos is 2 + 3 + 2 = 7 and 13 bytes are
    // left. The checked reads keep pos within remaining_length, so this cannot go below zero, and
    // an empty payload is allowed.
    const std::uint32_t payload_length = packet.remaining_length - packet.pos;
    message.msg.payload.assign(packet.payload.begin() + packet.pos, packet.payload.begin() + packet.pos + payload_length);
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG,
                          "Client %s received PUBLISH (d%d, q%d, r%d, m%d, '%s', ... (%ld bytes))", mosq->id.c_str(),
                          dup ? 1 : 0, qos, message.msg.retain ? 1 : 0, message.msg.mid, message.msg.topic.c_str(),
                          static_cast<long>(payload_length));
    message.sent_time = engine_time();
    if (qos == 0) {
        _mosquitto_do_message_callback(mosq, message.msg);
        return MOSQ_ERR_SUCCESS;
    }
    // A message is answered only once its delivery has returned: the receiver keeps what it must keep before
    // returning, so a process that ends in between has answered for nothing it does not hold, and the broker
    // sends the message again. At QoS 2 that answer is the PUBREC, after which the broker repeats only its
    // PUBREL: a message held here until then would end with the process, so it is delivered on arrival.
    const std::uint16_t mid = message.msg.mid;
    if (qos == 1) {
        _mosquitto_do_message_callback(mosq, message.msg);
        return _mosquitto_send_puback(mosq, mid);
    }
    // A resend of a message waiting for its PUBREL (the broker lost our PUBREC) is answered again but
    // delivered once: its record, which needs no payload, stays until the PUBREL.
    if (!_mosquitto_message_incoming_exists(mosq, mid)) {
        _mosquitto_do_message_callback(mosq, message.msg);
        message.msg.payload = {};
        message.state = mosq_ms_wait_pubrel;
        // The record goes in before the PUBREC is sent, so that a repeated PUBLISH or the PUBREL
        // that follows finds it.
        _mosquitto_message_queue(mosq, std::move(message), mosquitto_msg_direction::in);
    }
    return _mosquitto_send_pubrec(mosq, mid);
}

// Serves both PUBACK, which ends a QoS 1 send, and PUBCOMP, which ends a QoS 2 send; type is used
// just for the log.
int _mosquitto_handle_pubackcomp(mosquitto* mosq, const char* type) {
    std::uint16_t mid = 0;
    if (const int rc = _mosquitto_read_uint16(mosq->read_packet, mid); rc != MOSQ_ERR_SUCCESS) {
        return rc;
    }
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s received %s (Mid: %d)", mosq->id.c_str(), type, mid);
    // The publish callback depends on the record being removed, so a repeated or unknown
    // acknowledgement is accepted without reporting the same message twice.
    if (_mosquitto_message_delete(mosq, mid, mosquitto_msg_direction::out) == MOSQ_ERR_SUCCESS) {
        _mosquitto_do_publish_callback(mosq, mid);
    }
    return MOSQ_ERR_SUCCESS;
}

int _mosquitto_handle_pubrec(mosquitto* mosq) {
    std::uint16_t mid = 0;
    if (const int rc = _mosquitto_read_uint16(mosq->read_packet, mid); rc != MOSQ_ERR_SUCCESS) {
        return rc;
    }
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s received PUBREC (Mid: %d)", mosq->id.c_str(), mid);
    // The record moves to waiting for PUBCOMP before the PUBREL goes out. If the update fails, no
    // PUBREL is sent and its error is returned.
    if (const int rc = _mosquitto_message_out_update(mosq, mid, mosq_ms_wait_pubcomp); rc != MOSQ_ERR_SUCCESS) {
        return rc;
    }
    return _mosquitto_send_pubrel(mosq, mid, false);
}

int _mosquitto_handle_pubrel(mosquitto* mosq) {
    std::uint16_t mid = 0;
    if (const int rc = _mosquitto_read_uint16(mosq->read_packet, mid); rc != MOSQ_ERR_SUCCESS) {
        return rc;
    }
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s received PUBREL (Mid: %d)", mosq->id.c_str(), mid);
    // The message was delivered when it arrived; a PUBREL for an id no longer known (a process that ended
    // after its PUBREC) is completed all the same.
    _mosquitto_message_delete(mosq, mid, mosquitto_msg_direction::in);
    _mosquitto_send_pubcomp(mosq, mid);
    return MOSQ_ERR_SUCCESS;
}

int _mosquitto_handle_suback(mosquitto* mosq) {
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s received SUBACK", mosq->id.c_str());
    _mosquitto_packet& packet = mosq->read_packet;
    std::uint16_t mid = 0;
    if (const int rc = _mosquitto_read_uint16(packet, mid); rc != MOSQ_ERR_SUCCESS) {
        return rc;
    }
    std::vector<int> granted;
    // After the id, SUBACK holds one byte per requested filter up to the end of the packet. The
    // loop condition guarantees that a byte is there, so the read's result needs no test.
    while (packet.pos < packet.remaining_length) {
        std::uint8_t qos = 0;
        _mosquitto_read_byte(packet, qos);
        granted.push_back(qos);
    }
    std::lock_guard lock(mosq->callback_mutex);
    if (mosq->on_subscribe) {
        // While this flag is set, _mosquitto_packet_queue does not write to the socket itself, so
        // a packet sent from inside the callback is queued and left to a later pass. The callback
        // runs with callback_mutex held and must not wait for another thread that needs it.
        mosq->callback_running = true;
        mosq->on_subscribe(mosq, mosq->user_data, mid, static_cast<int>(granted.size()), granted.data());
        mosq->callback_running = false;
    }
    return MOSQ_ERR_SUCCESS;
}

int _mosquitto_handle_unsuback(mosquitto* mosq) {
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s received UNSUBACK", mosq->id.c_str());
    std::uint16_t mid = 0;
    if (const int rc = _mosquitto_read_uint16(mosq->read_packet, mid); rc != MOSQ_ERR_SUCCESS) {
        return rc;
    }
    std::lock_guard lock(mosq->callback_mutex);
    if (mosq->on_unsubscribe) {
        // The flag defers writes made inside the callback, as for on_subscribe.
        mosq->callback_running = true;
        mosq->on_unsubscribe(mosq, mosq->user_data, mid);
        mosq->callback_running = false;
    }
    return MOSQ_ERR_SUCCESS;
}

int _mosquitto_handle_pingreq(mosquitto* mosq) {
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s received PINGREQ", mosq->id.c_str());
    return _mosquitto_send_pingresp(mosq);
}

int _mosquitto_handle_pingresp(mosquitto* mosq) {
    _mosquitto_log_printf(mosq, MOSQ_LOG_DEBUG, "Client %s received PINGRESP", mosq->id.c_str());
    // Clears the time that _mosquitto_send_pingreq recorded, as the ping has been answered.
    mosq->ping_sent_time = 0;
    return MOSQ_ERR_SUCCESS;
}

}  // namespace halyard
