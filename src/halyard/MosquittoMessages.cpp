/*
 * Keeps the books of messages whose handshake is unfinished: one list per direction, both sharing
 * a single in-flight count. An outgoing record waits as mosq_ms_invalid until a place is free;
 * removing a record frees its place, and the promotion scan then sends the next queued ones. After
 * a reconnect the reset recounts the window and zeroes sent_time, so the following retry check
 * repeats each open step. Where both list mutexes are held, the incoming one is taken first, and
 * in_flight changes only under the outgoing one.
 */
#include <algorithm>

#include "halyard/MosquittoInternal.h"

namespace halyard {
namespace {

// A limit of 0 means no limit. With a limit of 20 the twentieth record still fits (19 < 20) and
// the twenty-first waits.
bool messagesHaveRoom(const mosquitto* mosq) {
    return mosq->in_flight_limit == 0 || mosq->in_flight < mosq->in_flight_limit;
}

void messagesTakePlace(mosquitto* mosq, mosquitto_message_all& message) {
    message.in_flight = true;
    ++mosq->in_flight;
}

// A record that never got a place leaves the count alone, so removing a message that was still
// queued cannot lower in_flight.
void messagesGivePlace(mosquitto* mosq, mosquitto_message_all& message) {
    if (message.in_flight) {
        message.in_flight = false;
        --mosq->in_flight;
    }
}

// Sends queued outgoing messages while the window has room. Called with the outgoing list locked.
void messagesPromoteQueued(mosquitto* mosq) {
    for (auto& message : mosq->outgoing) {
        if (!messagesHaveRoom(mosq)) {
            return;
        }
        if (message.msg.qos == 0 || message.state != mosq_ms_invalid) {
            continue;
        }
        // Place, state and time are set before the send, so a record whose send fails already
        // counts as in flight. The next reconnect reset zeroes its time and the retry check sends
        // it again.
        messagesTakePlace(mosq, message);
        message.state = message.msg.qos == 1 ? mosq_ms_wait_puback : mosq_ms_wait_pubrec;
        // Sent now, so the retry check after a reconnect is what sends it again, not the next check.
        message.sent_time = engine_time();
        const int rc = _mosquitto_send_publish(mosq, message.msg.mid, message.msg.topic, message.msg.payload,
                                               message.msg.qos, message.msg.retain, message.dup);
        if (rc != MOSQ_ERR_SUCCESS) {
            return;
        }
    }
}

std::list<mosquitto_message_all>::iterator messagesFind(std::list<mosquitto_message_all>& list, std::uint16_t mid) {
    return std::find_if(list.begin(), list.end(),
                        [mid](const mosquitto_message_all& message) { return message.msg.mid == mid; });
}

void messagesRetryList(mosquitto* mosq, std::list<mosquitto_message_all>& list, std::time_t now) {
    for (auto& message : list) {
        if (message.sent_time != 0) {
            continue;
        }
        // The state tells which step to repeat, for either list. An unanswered publish goes again
        // with DUP, but one already past PUBREC repeats only PUBREL, since sending the message
        // anew could deliver it twice. Queued records fall to the default and keep their 0.
        switch (message.state) {
            case mosq_ms_wait_puback:
            case mosq_ms_wait_pubrec:
                message.sent_time = now;
                message.dup = true;
                _mosquitto_send_publish(mosq, message.msg.mid, message.msg.topic, message.msg.payload,
                                        message.msg.qos, message.msg.retain, true);
                break;
            case mosq_ms_wait_pubrel:
                message.sent_time = now;
                message.dup = true;
                _mosquitto_send_pubrec(mosq, message.msg.mid);
                break;
            case mosq_ms_wait_pubcomp:
                message.sent_time = now;
                message.dup = true;
                _mosquitto_send_pubrel(mosq, message.msg.mid, true);
                break;
            default:
                break;
        }
    }
}

}  // namespace

// An outgoing record is only appended and counted; no place is taken here. An incoming one takes a
// place if one is free and is otherwise kept without, so a full window never turns away a received
// message.
void _mosquitto_message_queue(mosquitto* mosq, mosquitto_message_all message, mosquitto_msg_direction direction) {
    if (direction == mosquitto_msg_direction::out) {
        std::lock_guard lock(mosq->out_message_mutex);
        ++mosq->outgoing_count;
        mosq->outgoing.push_back(std::move(message));
        return;
    }
    std::lock_guard incoming_lock(mosq->in_message_mutex);
    std::lock_guard outgoing_lock(mosq->out_message_mutex);  // guards in_flight
    ++mosq->incoming_count;
    mosq->incoming.push_back(std::move(message));
    if (mosq->incoming.back().msg.qos > 0 && messagesHaveRoom(mosq)) {
        messagesTakePlace(mosq, mosq->incoming.back());
    }
}

bool _mosquitto_message_incoming_exists(mosquitto* mosq, std::uint16_t mid) {
    std::lock_guard lock(mosq->in_message_mutex);
    return messagesFind(mosq->incoming, mid) != mosq->incoming.end();
}

int _mosquitto_message_remove(mosquitto* mosq, std::uint16_t mid, mosquitto_msg_direction direction,
                              mosquitto_message_all* removed) {
    if (direction == mosquitto_msg_direction::out) {
        std::lock_guard lock(mosq->out_message_mutex);
        const auto found = messagesFind(mosq->outgoing, mid);
        if (found == mosq->outgoing.end()) {
            return MOSQ_ERR_NOT_FOUND;
        }
        // The flag is cleared before the move, so the copy handed back claims no place. The erase
        // precedes the promotion, or the scan could send the departing record if it was still
        // queued. With a limit of 20 and 20 in flight, removal leaves 19 and the first queued
        // publish makes it 20 again.
        messagesGivePlace(mosq, *found);
        --mosq->outgoing_count;
        if (removed) {
            *removed = std::move(*found);
        }
        mosq->outgoing.erase(found);
        messagesPromoteQueued(mosq);
        return MOSQ_ERR_SUCCESS;
    }
    std::lock_guard incoming_lock(mosq->in_message_mutex);
    const auto found = messagesFind(mosq->incoming, mid);
    if (found == mosq->incoming.end()) {
        return MOSQ_ERR_NOT_FOUND;
    }
    std::lock_guard outgoing_lock(mosq->out_message_mutex);
    messagesGivePlace(mosq, *found);
    --mosq->incoming_count;
    if (removed) {
        *removed = std::move(*found);
    }
    mosq->incoming.erase(found);
    // The place it held may be the one a queued publish waits for.
    messagesPromoteQueued(mosq);
    return MOSQ_ERR_SUCCESS;
}

int _mosquitto_message_delete(mosquitto* mosq, std::uint16_t mid, mosquitto_msg_direction direction) {
    return _mosquitto_message_remove(mosq, mid, direction, nullptr);
}

int _mosquitto_message_out_update(mosquitto* mosq, std::uint16_t mid, int state) {
    std::lock_guard lock(mosq->out_message_mutex);
    const auto found = messagesFind(mosq->outgoing, mid);
    if (found == mosq->outgoing.end()) {
        return MOSQ_ERR_NOT_FOUND;
    }
    // The record keeps its place, as its handshake is still open. The fresh time stops the retry
    // check from repeating the new step at once.
    found->state = state;
    found->sent_time = engine_time();
    return MOSQ_ERR_SUCCESS;
}

// Incoming places are counted first and reduce what outgoing records can take: with a limit of 20
// and 3 incoming places, the first 17 outgoing QoS 1 or 2 records go out again and the rest are
// queued.
void _mosquitto_messages_reconnect_reset(mosquitto* mosq) {
    std::lock_guard incoming_lock(mosq->in_message_mutex);
    std::lock_guard outgoing_lock(mosq->out_message_mutex);
    // Only QoS 2 records are ever kept incoming; each keeps the place it holds while it waits for PUBREL.
    mosq->in_flight = 0;
    for (auto& message : mosq->incoming) {
        message.sent_time = 0;
        if (message.in_flight) {
            ++mosq->in_flight;
        }
    }
    std::erase_if(mosq->incoming, [](const mosquitto_message_all& message) { return message.msg.qos != 2; });
    mosq->incoming_count = static_cast<int>(mosq->incoming.size());
    mosq->outgoing_count = static_cast<int>(mosq->outgoing.size());

    // The window is counted afresh from what will really be in flight: the first records that fit go out
    // again (the next retry check resends them), the rest wait behind them, uncounted, until acks make room.
    for (auto& message : mosq->outgoing) {
        message.sent_time = 0;
        message.in_flight = false;
        if (message.msg.qos > 0 && messagesHaveRoom(mosq)) {
            messagesTakePlace(mosq, message);
            // A QoS 2 record that had reached mosq_ms_wait_pubcomp keeps that state, so the retry
            // sends PUBREL and not the message. Only one that was still queued starts at
            // mosq_ms_wait_pubrec.
            if (message.msg.qos == 1) {
                message.state = mosq_ms_wait_puback;
            } else if (message.state == mosq_ms_invalid) {
                message.state = mosq_ms_wait_pubrec;
            }
        } else {
            message.state = mosq_ms_invalid;
        }
    }
}

void _mosquitto_message_retry_check(mosquitto* mosq) {
    const std::time_t now = engine_time();
    {
        std::lock_guard lock(mosq->out_message_mutex);
        messagesRetryList(mosq, mosq->outgoing, now);
    }
    // The outgoing lock is released by now. Other functions take incoming before outgoing, so
    // asking for this lock while still holding the other could deadlock with them.
    std::lock_guard lock(mosq->in_message_mutex);
    messagesRetryList(mosq, mosq->incoming, now);
}

void _mosquitto_message_out_withdraw_all(mosquitto* mosq) {
    std::lock_guard incoming_lock(mosq->in_message_mutex);
    std::lock_guard outgoing_lock(mosq->out_message_mutex);
    mosq->outgoing.clear();
    mosq->outgoing_count = 0;
    // The window now holds only the incoming records that keep a place.
    mosq->in_flight = static_cast<int>(std::count_if(mosq->incoming.begin(), mosq->incoming.end(),
                                                     [](const mosquitto_message_all& message) {
                                                         return message.in_flight;
                                                     }));
    // A copy already written whole into the send queue would still leave on this connection. The packet being
    // written now is left to end, as cutting it would break the stream.
    std::lock_guard queue_lock(mosq->out_packet_mutex);
    // The mask drops the DUP, QoS and RETAIN bits, so 0x30 and 0x3B both match. Queued QoS 0
    // publishes go too, while acknowledgements for incoming messages stay.
    std::erase_if(mosq->send_queue, [](const std::unique_ptr<_mosquitto_packet>& packet) {
        return (packet->command & 0xF0) == PUBLISH;
    });
}

void _mosquitto_message_cleanup_all(mosquitto* mosq) {
    std::lock_guard incoming_lock(mosq->in_message_mutex);
    std::lock_guard outgoing_lock(mosq->out_message_mutex);
    mosq->incoming.clear();
    mosq->outgoing.clear();
    mosq->incoming_count = 0;
    mosq->outgoing_count = 0;
    mosq->in_flight = 0;
}

}  // namespace halyard
