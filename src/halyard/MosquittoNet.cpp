/*
 * Moves bytes between the TCP socket and the engine's packets. Connecting resolves the host and
 * installs a socket that is non-blocking from then on, so reading and writing are both resumable:
 * each keeps its progress in the packet and returns success when the socket would block. A
 * completed read goes to the packet handler; writing drains send_current and then the send queue.
 * The socket is written, replaced and closed under current_out_packet_mutex, and the queue's own
 * mutex is taken inside it.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "halyard/MosquittoInternal.h"

namespace halyard {
namespace {

bool netSetNonBlocking(int socket) {
    const int flags = ::fcntl(socket, F_GETFL, 0);
    return flags >= 0 && ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool netWouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

// Closes the socket; the caller holds current_out_packet_mutex.
void netSocketCloseLocked(mosquitto* mosq) {
    // The descriptor is taken out before it is closed, so a second call finds -1 and cannot close
    // a number the system has since reused.
    const int socket = mosq->socket.exchange(-1);
    if (socket >= 0) {
        ::close(socket);
    }
}

// The socket through the engine's read-ahead: bytes already received are handed out first, and an empty
// read-ahead is refilled by one receive. A body as large as the read-ahead is received straight into its
// packet.
class SocketByteSource final : public ByteSource {
  public:
    explicit SocketByteSource(mosquitto* mosq) : mosq_(mosq) {}
    // May return fewer bytes than asked, so callers loop. With 300 bytes buffered and a body of
    // 10,000, the first call hands out those 300 and the next receives up to 9,700 straight into
    // the packet. The direct path needs an empty read-ahead, or later bytes would overtake the
    // buffered ones.
    long read(std::uint8_t* into, std::size_t count) override {
        _mosquitto_read_ahead& ahead = mosq_->read_ahead;
        if (ahead.empty()) {
            if (count >= ahead.bytes.size()) {
                return _mosquitto_net_read(mosq_, into, count);
            }
            const long received = _mosquitto_net_read(mosq_, ahead.bytes.data(), ahead.bytes.size());
            if (received <= 0) {
                return received;
            }
            ahead.begin = 0;
            ahead.end = static_cast<std::size_t>(received);
        } else {
            errno = 0;
        }
        const std::size_t taken = std::min(count, ahead.end - ahead.begin);
        std::memcpy(into, ahead.bytes.data() + ahead.begin, taken);
        ahead.begin += taken;
        return static_cast<long>(taken);
    }

  private:
    mosquitto* mosq_;
};

// A failed read step: 0 when it would block, otherwise the result that ends the connection.
int netReadFailure(mosquitto* mosq, long read, bool logUnknown) {
    if (read == 0) {
        return MOSQ_ERR_CONN_LOST;
    }
    if (netWouldBlock()) {
        return MOSQ_ERR_SUCCESS;
    }
    if (errno == ECONNRESET) {
        return MOSQ_ERR_CONN_LOST;
    }
    if (logUnknown) {
        _mosquitto_log_printf(mosq, MOSQ_LOG_ERR, "Unkwon Error: %d", errno);
    }
    return MOSQ_ERR_ERRNO;
}

}  // namespace

int engine_socket_connect(mosquitto* mosq, const char* host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    int lookup = ::getaddrinfo(host, nullptr, &hints, &found);
    if (lookup == EAI_ADDRFAMILY || lookup == EAI_NONAME) {
        // A machine with loopback only has no configured family, yet loopback addresses still connect.
        hints.ai_flags = 0;
        lookup = ::getaddrinfo(host, nullptr, &hints, &found);
    }
    if (lookup != 0) {
        // With MOSQ_ERR_EAI, errno carries the getaddrinfo code and not an ordinary errno value.
        errno = lookup;
        return MOSQ_ERR_EAI;
    }
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);

    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        if (address->ai_family != AF_INET && address->ai_family != AF_INET6) {
            continue;
        }
        const int socket = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (socket < 0) {
            continue;
        }
        // The lookup named no service, so the port is filled in here on a copy large enough for
        // either family. It goes in network byte order: 1883 is 0x075B, sent as 07 then 5B.
        sockaddr_storage target{};
        std::memcpy(&target, address->ai_addr, address->ai_addrlen);
        if (address->ai_family == AF_INET) {
            reinterpret_cast<sockaddr_in*>(&target)->sin_port = htons(port);
        } else {
            reinterpret_cast<sockaddr_in6*>(&target)->sin6_port = htons(port);
        }
        const int connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&target), address->ai_addrlen);
        // Non-blocking mode is set only after connect, which is what makes the connect itself
        // wait.
        if ((connected == 0 || errno == EINPROGRESS || netWouldBlock()) && netSetNonBlocking(socket)) {
            // The old socket is closed only once a new one is ready, so when no address connects
            // it is left as it was. The lock keeps a writer from using the descriptor during the
            // swap.
            std::lock_guard lock(mosq->current_out_packet_mutex);
            netSocketCloseLocked(mosq);
            mosq->socket = socket;
            return MOSQ_ERR_SUCCESS;
        }
        ::close(socket);
    }
    return MOSQ_ERR_ERRNO;
}

void _mosquitto_socket_close(mosquitto* mosq) {
    std::lock_guard lock(mosq->current_out_packet_mutex);
    netSocketCloseLocked(mosq);
}

long _mosquitto_net_read(mosquitto* mosq, void* into, std::size_t count) {
    // Cleared because recv leaves errno alone at the end of the stream, and a stale EAGAIN could
    // then pass for a socket with nothing to read yet.
    errno = 0;
    return ::recv(mosq->socket.load(), into, count, 0);
}

long _mosquitto_net_write(int socket, const void* bytes, std::size_t count) {
    errno = 0;
    // With MSG_NOSIGNAL a peer that has gone gives EPIPE here instead of a SIGPIPE, which by
    // default ends the process.
    return ::send(socket, bytes, count, MSG_NOSIGNAL);
}

int _mosquitto_socketpair(int& read_end, int& write_end) {
    int pair[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) {
        return MOSQ_ERR_ERRNO;
    }
    read_end = pair[0];
    write_end = pair[1];
    return MOSQ_ERR_SUCCESS;
}

void _mosquitto_set_last_read(mosquitto* mosq, std::time_t moment) {
    std::lock_guard lock(mosq->msgtime_mutex);
    mosq->last_read_time = moment;
}

void _mosquitto_set_last_write(mosquitto* mosq, std::time_t moment) {
    std::lock_guard lock(mosq->msgtime_mutex);
    mosq->last_write_time = moment;
}

// Drops what belongs to one byte stream: the half-read packet, the bytes read ahead and the
// half-sent packet would all be nonsense in the middle of another. The QoS records in the message
// lists are not touched, so they can be sent again.
void _mosquitto_discard_packets(mosquitto* mosq) {
    std::lock_guard current_lock(mosq->current_out_packet_mutex);
    std::lock_guard queue_lock(mosq->out_packet_mutex);
    _mosquitto_packet_cleanup(mosq->read_packet);
    mosq->read_ahead.clear();
    mosq->send_current.reset();
    mosq->send_queue.clear();
}

void _mosquitto_connection_lost(mosquitto* mosq, int result) {
    // The close releases its lock before the callback runs, and the callback already finds the
    // socket at -1.
    _mosquitto_socket_close(mosq);
    _mosquitto_do_disconnect_callback(mosq, mosq->state == mosq_cs_disconnecting ? 0 : result);
}

int engine_packet_write(mosquitto* mosq) {
    std::unique_lock current_lock(mosq->current_out_packet_mutex);
    if (mosq->socket.load() < 0) {
        return MOSQ_ERR_NO_CONN;
    }
    if (!mosq->send_current) {
        std::lock_guard queue_lock(mosq->out_packet_mutex);
        if (!mosq->send_queue.empty()) {
            mosq->send_current = std::move(mosq->send_queue.front());
            mosq->send_queue.pop_front();
        }
    }
    while (mosq->send_current) {
        _mosquitto_packet& packet = *mosq->send_current;
        // If send takes 4,000 of 10,000 bytes and then blocks, pos is 4,000 and bytes_left 6,000.
        // The packet stays in send_current, so the next call goes on from there and no other
        // packet can slip in between.
        while (packet.bytes_left > 0) {
            const long written = _mosquitto_net_write(mosq->socket.load(), packet.payload.data() + packet.pos,
                                                      packet.bytes_left);
            if (written > 0) {
                packet.bytes_left -= static_cast<std::uint32_t>(written);
                packet.pos += static_cast<std::uint32_t>(written);
                continue;
            }
            if (netWouldBlock()) {
                return MOSQ_ERR_SUCCESS;
            }
            if (errno == ECONNRESET || errno == EPIPE) {
                return MOSQ_ERR_CONN_LOST;
            }
            _mosquitto_log_printf(mosq, MOSQ_LOG_ERR, "Unkwon Error: %d", errno);
            return MOSQ_ERR_ERRNO;
        }

        const std::uint8_t type = packet.command & 0xF0;
        // The 0x06 bits hold the QoS: 0x31 gives 0 and 0x32 gives 2. A QoS 0 publish gets no
        // acknowledgement, so having been written whole is what completes it.
        if (type == PUBLISH && (packet.command & 0x06) == 0) {
            _mosquitto_do_publish_callback(mosq, packet.mid);
        } else if (type == DISCONNECT) {
            // The mutex is already held and is not recursive, hence the locked variant. Nothing
            // may follow a DISCONNECT, so this returns without taking the next packet from the
            // queue.
            netSocketCloseLocked(mosq);
            mosq->send_current.reset();
            _mosquitto_set_last_write(mosq, engine_time());
            _mosquitto_do_disconnect_callback(mosq, 0);
            return MOSQ_ERR_SUCCESS;
        }
        {
            std::lock_guard queue_lock(mosq->out_packet_mutex);
            // The `packet` reference dangles from here on; its mid and command have been used
            // already.
            mosq->send_current.reset();
            if (!mosq->send_queue.empty()) {
                mosq->send_current = std::move(mosq->send_queue.front());
                mosq->send_queue.pop_front();
            }
        }
        _mosquitto_set_last_write(mosq, engine_time());
    }
    return MOSQ_ERR_SUCCESS;
}

int engine_packet_read(mosquitto* mosq) {
    if (mosq->socket.load() < 0) {
        return MOSQ_ERR_NO_CONN;
    }
    // The source can be rebuilt for each call because the buffered bytes live in the mosquitto
    // object.
    SocketByteSource source(mosq);
    return engine_packet_read(mosq, source);
}

int engine_packet_read(mosquitto* mosq, ByteSource& source) {
    _mosquitto_packet& packet = mosq->read_packet;
    std::uint8_t byte = 0;
    if (!packet.command_known) {
        const long read = source.read(&byte, 1);
        if (read != 1) {
            return netReadFailure(mosq, read, true);
        }
        packet.command = byte;
        packet.command_known = true;
    }
    // Each byte adds seven bits, lowest first, and its high bit says another follows: 0xC8 0x01 is
    // 72 + 1 * 128 = 200. The partial sum and multiplier stay in the packet, so a block midway
    // resumes at the next byte. A fifth byte is refused before it is added, which keeps the sum
    // within 32 bits.
    if (!packet.length_known) {
        do {
            const long read = source.read(&byte, 1);
            if (read != 1) {
                return netReadFailure(mosq, read, false);
            }
            ++packet.length_bytes;
            if (packet.length_bytes > 4) {
                return MOSQ_ERR_PROTOCOL;
            }
            packet.remaining_length += (byte & 127u) * packet.multiplier;
            packet.multiplier *= 128;
        } while ((byte & 128) != 0);

        if (packet.remaining_length > kMqttMaxIncomingPacketLength) {
            _mosquitto_log_printf(mosq, MOSQ_LOG_ERR, "Error: packet of %u bytes refused",
                                  packet.remaining_length);
            return MOSQ_ERR_PROTOCOL;
        }
        if (packet.remaining_length > 0) {
            try {
                packet.payload.assign(packet.remaining_length, 0);
            } catch (const std::bad_alloc&) {
                return MOSQ_ERR_NOMEM;
            }
        }
        packet.bytes_left = packet.remaining_length;
        packet.length_known = true;
    }
    while (packet.bytes_left > 0) {
        const long read = source.read(packet.payload.data() + packet.pos, packet.bytes_left);
        if (read > 0) {
            packet.bytes_left -= static_cast<std::uint32_t>(read);
            packet.pos += static_cast<std::uint32_t>(read);
            continue;
        }
        if (read < 0 && netWouldBlock()) {
            if (packet.bytes_left > 1000) {
                // A long message in progress is not silence.
                _mosquitto_set_last_read(mosq, engine_time());
            }
            return MOSQ_ERR_SUCCESS;
        }
        if (read < 0 && errno == ECONNRESET) {
            return MOSQ_ERR_CONN_LOST;
        }
        return MOSQ_ERR_ERRNO;
    }

    // While the body was filling, pos marked the write position; the handler needs it back at the
    // first byte. The result is held in rc so that the packet is cleaned up and the read time
    // moved on even when handling fails.
    packet.pos = 0;
    const int rc = _mosquitto_packet_handle(mosq);
    _mosquitto_packet_cleanup(packet);
    _mosquitto_set_last_read(mosq, engine_time());
    return rc;
}

}  // namespace halyard
