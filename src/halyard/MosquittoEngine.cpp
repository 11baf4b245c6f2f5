/*
 * Implements the engine's public calls: creating and ending an object, connecting, publishing,
 * subscribing and running one pass of network work. engine_connect stores the target and hands
 * over to engine_reconnect, which clears what belonged to the old connection before it opens a
 * socket and sends CONNECT. engine_loop then polls the socket and the wake pair, reads, writes,
 * and finishes with the keep-alive and retry checks. Publishes at QoS 1 and 2 are recorded in
 * outgoing before they are sent, so they outlast a lost connection. A negative socket means there
 * is no connection.
 */
#include "halyard/MosquittoEngine.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

#include "halyard/MosquittoInternal.h"

namespace halyard {
namespace {

// Setting each closed end to -1 makes a second call harmless, which matters because connecting,
// engine_destroy and the destructor all come through here. The same -1 tells engine_wake and
// engine_loop to leave the pair alone.
void engineCloseWakePair(mosquitto* mosq) {
    for (int* end : {&mosq->wake_read, &mosq->wake_write}) {
        if (*end >= 0) {
            ::close(*end);
            *end = -1;
        }
    }
}

int engineLoopMisc(mosquitto* mosq);

// Every message kept is a packet that may be waiting, so one pass handles at least that many.
int enginePacketsPerPass(mosquitto* mosq) {
    // The two locks are taken one after the other, not nested, so no lock order arises. With 2
    // outgoing and 3 incoming messages the result is 5; with none it is 1, so a pass still handles
    // one packet.
    int count = 0;
    {
        std::lock_guard lock(mosq->out_message_mutex);
        count += mosq->outgoing_count;
    }
    {
        std::lock_guard lock(mosq->in_message_mutex);
        count += mosq->incoming_count;
    }
    return count < 1 ? 1 : count;
}

int engineEndConnection(mosquitto* mosq, int rc) {
    // Once a disconnect was asked for, the end of the connection is the expected outcome, so
    // whatever error the step gave is reported as success.
    if (mosq->state == mosq_cs_disconnecting) {
        rc = MOSQ_ERR_SUCCESS;
    }
    _mosquitto_connection_lost(mosq, rc);
    return rc;
}

// Reads (or writes) packets one after another, as many as a pass handles, until one would block.
int engineLoopPackets(mosquitto* mosq, int (*step)(mosquitto*)) {
    const int packets = enginePacketsPerPass(mosq);
    for (int i = 0; i < packets; ++i) {
        const int rc = step(mosq);
        if (rc != MOSQ_ERR_SUCCESS) {
            return engineEndConnection(mosq, rc);
        }
        // A step can succeed and yet leave no socket, so that is checked as well before the next
        // packet is tried.
        if (errno == EAGAIN || errno == EWOULDBLOCK || mosq->socket.load() < 0) {
            break;
        }
    }
    return MOSQ_ERR_SUCCESS;
}

int engineLoopRead(mosquitto* mosq) {
    return engineLoopPackets(mosq, [](mosquitto* engine) { return engine_packet_read(engine); });
}

int engineLoopWrite(mosquitto* mosq) {
    return engineLoopPackets(mosq, &engine_packet_write);
}

int engineLoopMisc(mosquitto* mosq) {
    if (mosq->socket.load() < 0) {
        return MOSQ_ERR_NO_CONN;
    }
    _mosquitto_check_keepalive(mosq);
    if (mosq->socket.load() < 0) {
        return MOSQ_ERR_CONN_LOST;  // the keep-alive check ended the connection
    }
    const std::time_t now = engine_time();
    // Limits the retry check to once every two seconds or so: after a check at second 100, the
    // next comes at 102 at the earliest, however many passes run between.
    if (now > mosq->last_retry_time + 1) {
        _mosquitto_message_retry_check(mosq);
        mosq->last_retry_time = now;
    }
    const std::time_t ping = mosq->ping_sent_time;
    // A nonzero ping_sent_time marks a ping still unanswered. With a keep-alive of 600, one sent
    // at second 1000 ends the connection at second 1600.
    if (ping != 0 && now - ping >= mosq->keepalive) {
        _mosquitto_connection_lost(mosq, MOSQ_DISCONNECT_KEEPALIVE);
        return MOSQ_ERR_CONN_LOST;
    }
    return MOSQ_ERR_SUCCESS;
}

// What a SUBSCRIBE or UNSUBSCRIBE needs before it is built: an object, a connection and a valid filter.
int engineFilterRequestCheck(mosquitto* mosq, const char* filter) {
    if (mosq == nullptr || filter == nullptr) {
        return MOSQ_ERR_INVAL;
    }
    if (mosq->socket.load() < 0) {
        return MOSQ_ERR_NO_CONN;
    }
    return _mosquitto_topic_check_subscribe(filter);
}

}  // namespace

mosquitto::~mosquitto() {
    // The exchange takes the descriptor and leaves -1 in one step, so it cannot be closed twice
    // from here.
    if (const int open = socket.exchange(-1); open >= 0) {
        ::close(open);
    }
    engineCloseWakePair(this);
}

void EngineDestroyer::operator()(mosquitto* mosq) const {
    // engine_destroy only releases what the object holds; the memory goes in the next line, which
    // also runs the destructor.
    engine_destroy(mosq);
    std::default_delete<mosquitto>{}(mosq);
}

int engine_lib_init() {
    static std::once_flag seeded;
    // Several clients may call this, also from different threads, but the generator is seeded once
    // per process, with the time in milliseconds. engine_new draws its generated ids from it.
    std::call_once(seeded, [] {
        timeval now{};
        ::gettimeofday(&now, nullptr);
        std::srand(static_cast<unsigned>(now.tv_sec * 1000 + now.tv_usec / 1000));
    });
    return MOSQ_ERR_SUCCESS;
}

int engine_lib_cleanup() {
    return MOSQ_ERR_SUCCESS;
}

int engine_lib_version(int* major, int* minor, int* revision) {
    if (major) {
        *major = 1;
    }
    if (minor) {
        *minor = 3;
    }
    if (revision) {
        *revision = 1;
    }
    // The same version as one number: 1 * 1000000 + 3 * 1000 + 1.
    return 1'003'001;
}

EnginePtr engine_new(const char* id, bool clean_session, void* user_data) {
    // Writing to a closed socket must fail with an error, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // A null id asks for a generated one, which is allowed only with a clean session: a random id
    // differs each time and could not pick up an earlier session. An empty id is refused in either
    // case.
    if ((id == nullptr && !clean_session) || (id != nullptr && *id == '\0')) {
        errno = EINVAL;
        return nullptr;
    }
    EnginePtr mosq(std::make_unique<mosquitto>().release());
    if (id != nullptr) {
        mosq->id = id;
    } else {
        static constexpr char kEngineIdAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        mosq->id = "mosq/";
        // Five characters of prefix and 18 random ones make 23, the longest client id that MQTT
        // 3.1 allows. The 36 leaves out the terminator at the end of the alphabet array.
        while (mosq->id.size() < 23) {
            mosq->id.push_back(kEngineIdAlphabet[static_cast<unsigned>(std::rand()) % 36]);
        }
    }
    mosq->clean_session = clean_session;
    mosq->user_data = user_data;
    const std::time_t now = engine_time();
    mosq->last_read_time = now;
    mosq->last_write_time = now;
    return mosq;
}

void engine_destroy(mosquitto* mosq) {
    if (mosq == nullptr) {
        return;
    }
    _mosquitto_socket_close(mosq);
    engineCloseWakePair(mosq);
    _mosquitto_message_cleanup_all(mosq);
    _mosquitto_discard_packets(mosq);
}

int engine_set_credentials(mosquitto* mosq, const char* username, const char* password) {
    if (mosq == nullptr) {
        return MOSQ_ERR_INVAL;
    }
    // Both are cleared first, so null arguments remove earlier credentials. A password without a
    // username is dropped, as MQTT does not allow that pairing.
    mosq->username.reset();
    mosq->password.reset();
    if (username != nullptr) {
        mosq->username = username;
        if (password != nullptr) {
            mosq->password = password;
        }
    }
    return MOSQ_ERR_SUCCESS;
}

int engine_set_reconnect_wait(mosquitto* mosq, unsigned wait, unsigned wait_max, bool backoff) {
    if (mosq == nullptr) {
        return MOSQ_ERR_INVAL;
    }
    mosq->reconnect_wait = wait;
    mosq->reconnect_wait_max = wait_max;
    mosq->reconnect_backoff = backoff;
    return MOSQ_ERR_SUCCESS;
}

int mosquitto_message_retry_set(mosquitto* mosq, unsigned seconds) {
    if (mosq == nullptr) {
        return MOSQ_ERR_INVAL;
    }
    mosq->retry_interval = seconds;
    return MOSQ_ERR_SUCCESS;
}

int engine_connect(mosquitto* mosq, const char* host, int port, int keepalive) {
    // The port bounds come before the cast below, which would otherwise wrap: 65537 would turn
    // into 1.
    if (mosq == nullptr || host == nullptr || port <= 0 || port > 65535) {
        return MOSQ_ERR_INVAL;
    }
    mosq->host = host;
    mosq->port = static_cast<std::uint16_t>(port);
    mosq->keepalive = static_cast<std::uint16_t>(keepalive);
    // The new pair overwrites both descriptor fields, so the old ends are closed first. No other
    // thread may be polling them now; MosquittoClient stops its loop thread before it connects.
    engineCloseWakePair(mosq);
    if (_mosquitto_socketpair(mosq->wake_read, mosq->wake_write) != MOSQ_ERR_SUCCESS) {
        // The connection goes ahead without the pair. engine_loop then polls the socket alone, and
        // queued data waits for a later pass to notice it.
        _mosquitto_log_printf(mosq, MOSQ_LOG_WARNING,
                              "Warning: Unable to open socket pair, outgoing publish commands may be delayed.");
    }
    {
        std::lock_guard lock(mosq->state_mutex);
        mosq->state = mosq_cs_new;
    }
    return engine_reconnect(mosq);
}

int engine_reconnect(mosquitto* mosq) {
    if (mosq == nullptr || mosq->host.empty() || mosq->port == 0) {
        return MOSQ_ERR_INVAL;
    }
    {
        std::lock_guard lock(mosq->state_mutex);
        mosq->state = mosq_cs_new;
    }
    const std::time_t now = engine_time();
    _mosquitto_set_last_read(mosq, now);
    _mosquitto_set_last_write(mosq, now);
    // A ping left over from the old connection would otherwise make engineLoopMisc end the new one
    // for lack of an answer.
    mosq->ping_sent_time = 0;
    // Queued packets belong to the old byte stream and must not go out ahead of the new CONNECT.
    // QoS 1 and 2 messages are not lost with them, since their records stay in outgoing.
    _mosquitto_discard_packets(mosq);
    _mosquitto_messages_reconnect_reset(mosq);
    // A reconnect made while the old connection is still up (a network change) replaces it: the old
    // socket is closed, not left open for the life of the process.
    _mosquitto_socket_close(mosq);
    if (const int rc = engine_socket_connect(mosq, mosq->host.c_str(), mosq->port); rc != MOSQ_ERR_SUCCESS) {
        return rc;
    }
    // Success means that CONNECT was handed over, not that the broker accepted it; its answer is
    // read by a later engine_loop pass.
    return _mosquitto_send_connect(mosq, mosq->keepalive, mosq->clean_session);
}

int engine_disconnect(mosquitto* mosq) {
    if (mosq == nullptr) {
        return MOSQ_ERR_INVAL;
    }
    {
        std::lock_guard lock(mosq->state_mutex);
        // Set before anything is sent, so that a connection that ends from here on counts as
        // wanted in engineEndConnection. It is set even when there is no socket and the call
        // returns MOSQ_ERR_NO_CONN.
        mosq->state = mosq_cs_disconnecting;
    }
    if (mosq->socket.load() < 0) {
        return MOSQ_ERR_NO_CONN;
    }
    return _mosquitto_send_disconnect(mosq);
}

int engine_publish(mosquitto* mosq, int* mid, const char* topic, std::size_t payload_length, const void* payload,
                   int qos, bool retain) {
    if (mosq == nullptr || topic == nullptr || qos < 0 || qos > 2 ||
        _mosquitto_topic_check_publish(topic) != MOSQ_ERR_SUCCESS) {
        return MOSQ_ERR_INVAL;
    }
    if (payload_length > kMqttMaxRemainingLength) {
        return MOSQ_ERR_PAYLOAD_SIZE;
    }
    const std::uint16_t local_mid = _mosquitto_mid_generate(mosq);
    // Filled in before the outcome is known, so the id means something only together with the
    // return code.
    if (mid) {
        *mid = local_mid;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(payload);
    const std::span<const std::uint8_t> body(bytes, payload_length);
    if (qos == 0) {
        return _mosquitto_send_publish(mosq, local_mid, topic, body, 0, retain, false);
    }

    // The copy of topic and payload is made before the lock is taken, so a large payload does not
    // hold up the loop thread. The caller's buffer is free for reuse once this returns.
    mosquitto_message_all record;
    record.sent_time = engine_time();
    record.msg.mid = local_mid;
    record.msg.qos = qos;
    record.msg.retain = retain;
    try {
        record.msg.topic = topic;
        record.msg.payload.assign(body.begin(), body.end());
    } catch (const std::bad_alloc&) {
        return MOSQ_ERR_NOMEM;
    }
    std::unique_lock lock(mosq->out_message_mutex);
    mosq->outgoing.push_back(std::move(record));
    ++mosq->outgoing_count;
    mosquitto_message_all& kept = mosq->outgoing.back();
    // A limit of 0 means no limit. With a limit of 20 and 20 messages in flight, the next one is
    // kept as mosq_ms_invalid and reported as accepted, though nothing is sent yet.
    if (mosq->in_flight_limit != 0 && mosq->in_flight >= mosq->in_flight_limit) {
        kept.state = mosq_ms_invalid;
        return MOSQ_ERR_SUCCESS;
    }
    kept.in_flight = true;
    ++mosq->in_flight;
    // The state names the reply that is due first: PUBACK at QoS 1, PUBREC at QoS 2.
    kept.state = qos == 1 ? mosq_ms_wait_puback : mosq_ms_wait_pubrec;
    // From here another thread may remove the record, so `kept` must not be used again. The send
    // below works from the caller's topic and payload instead.
    lock.unlock();
    // The record is kept: without a socket, or when this first write finds the connection gone, it goes out
    // after the next reconnect. The message is accepted all the same, so a lost connection reads as "no
    // connection" rather than as a refusal the caller would report as a failed send.
    const int sent = _mosquitto_send_publish(mosq, local_mid, topic, body, qos, retain, false);
    return sent == MOSQ_ERR_CONN_LOST || sent == MOSQ_ERR_ERRNO ? MOSQ_ERR_NO_CONN : sent;
}

int engine_subscribe(mosquitto* mosq, int* mid, const char* filter, int qos) {
    const int rc = engineFilterRequestCheck(mosq, filter);
    return rc != MOSQ_ERR_SUCCESS ? rc : _mosquitto_send_subscribe(mosq, mid, filter, qos);
}

int engine_unsubscribe(mosquitto* mosq, int* mid, const char* filter) {
    const int rc = engineFilterRequestCheck(mosq, filter);
    return rc != MOSQ_ERR_SUCCESS ? rc : _mosquitto_send_unsubscribe(mosq, mid, filter);
}

void engine_wake(mosquitto* mosq) {
    // One byte of any value makes the poll in engine_loop return. The write result is not needed,
    // since bytes already waiting in the pair wake it just as well.
    if (mosq != nullptr && mosq->wake_write >= 0) {
        const char wake = 0;
        [[maybe_unused]] const auto written = ::write(mosq->wake_write, &wake, 1);
    }
}

void _mosquitto_check_keepalive(mosquitto* mosq) {
    const std::uint16_t keepalive = mosq->keepalive;
    if (keepalive == 0 || mosq->socket.load() < 0) {
        return;
    }
    const std::time_t now = engine_time();
    std::time_t last_read = 0;
    std::time_t last_write = 0;
    {
        std::lock_guard lock(mosq->msgtime_mutex);
        last_read = mosq->last_read_time;
        last_write = mosq->last_write_time;
    }
    // Silence in either direction is enough. With a keep-alive of 600, a write 599 seconds ago and
    // a read 10 seconds ago pass, but one second later the ping is due.
    if (now - last_write < keepalive && now - last_read < keepalive) {
        return;
    }
    // The first expiry sends a ping and restarts both clocks, so the broker gets time to answer.
    // An expiry with that ping still open, or in any state other than connected, falls through to
    // the loss below.
    if (mosq->state == mosq_cs_connected && mosq->ping_sent_time == 0) {
        _mosquitto_send_pingreq(mosq);
        std::lock_guard lock(mosq->msgtime_mutex);
        mosq->last_read_time = now;
        mosq->last_write_time = now;
        return;
    }
    _mosquitto_connection_lost(mosq, mosq->state == mosq_cs_disconnecting ? 0 : MOSQ_DISCONNECT_KEEPALIVE);
}

int engine_loop(mosquitto* mosq, int timeout_ms, int max_packets) {
    // max_packets is only checked here; how many packets a pass handles comes from
    // enginePacketsPerPass.
    if (mosq == nullptr || max_packets < 1) {
        return MOSQ_ERR_INVAL;
    }
    const int socket = mosq->socket.load();
    if (socket < 0) {
        return MOSQ_ERR_NO_CONN;
    }
    const bool wantWrite = _mosquitto_send_pending(mosq);
    // Bytes already received and not yet read are as good as a readable socket: the pass does not wait.
    const bool readAhead = !mosq->read_ahead.empty();
    pollfd watched[2] = {{socket, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0},
                         {mosq->wake_read, POLLIN, 0}};
    const nfds_t count = mosq->wake_read >= 0 ? 2 : 1;
    // A negative timeout becomes 1000 ms instead of poll's endless wait, so the keep-alive checks
    // at the end still get their turn on an idle connection.
    const int ready = ::poll(watched, count, readAhead ? 0 : timeout_ms < 0 ? 1000 : timeout_ms);
    if (ready < 0) {
        // A signal that interrupts the wait is no error, and the caller simply runs another pass.
        return errno == EINTR ? MOSQ_ERR_SUCCESS : MOSQ_ERR_ERRNO;
    }
    // The connection may have been closed by another thread during the wait, so the socket is
    // looked at again.
    if (mosq->socket.load() >= 0) {
        // Hang-ups and errors go to the read as well, because reading is what brings out the cause
        // and ends the connection.
        if (readAhead || (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const int rc = engineLoopRead(mosq);
            // A disconnect that was asked for leaves rc at success but no socket. Returning here
            // keeps that result, where engineLoopMisc would answer MOSQ_ERR_NO_CONN.
            if (rc != MOSQ_ERR_SUCCESS || mosq->socket.load() < 0) {
                return rc;
            }
        }
        bool writable = (watched[0].revents & POLLOUT) != 0;
        if (count == 2 && (watched[1].revents & POLLIN) != 0) {
            char drained[64];
            // Empties the pair, so old wake bytes do not cut the next wait short. This relies on
            // wake_read not blocking once it is empty.
            while (::read(mosq->wake_read, drained, sizeof drained) > 0) {
            }
            // A wake can mean that data was queued after wantWrite was worked out, so a write is
            // tried without waiting for POLLOUT.
            writable = true;
        }
        if (writable) {
            const int rc = engineLoopWrite(mosq);
            if (rc != MOSQ_ERR_SUCCESS || mosq->socket.load() < 0) {
                return rc;
            }
        }
    }
    return engineLoopMisc(mosq);
}

}  // namespace halyard
