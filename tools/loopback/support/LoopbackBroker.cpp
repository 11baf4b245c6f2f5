/*
 * Runs a small MQTT-style broker on a loopback port, with one thread doing the socket reading and
 * the test steering it through locked calls. serve() polls, accepts and reads; consume() cuts the
 * input into packets, handle() dispatches them, and replies leave through send() and flush(). What
 * is owed to a client lives in a Book keyed by client id, so it outlasts the connection and is
 * sent again after the next CONNECT. All of this shares State::mutex, which is also held while the
 * drop picker and keeper callbacks run, so those must not call locking methods of the broker.
 */
#include "support/LoopbackBroker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/MqttWire.h"

namespace lumesca::test {
namespace {

// Packet types sit in the high four bits with the flag bits clear, so handle() can compare them
// with the first byte masked by 0xF0.
constexpr std::uint8_t kBrokerConnect = 0x10;
constexpr std::uint8_t kBrokerPublish = 0x30;
constexpr std::uint8_t kBrokerPuback = 0x40;
constexpr std::uint8_t kBrokerPubrec = 0x50;
constexpr std::uint8_t kBrokerPubrel = 0x60;
constexpr std::uint8_t kBrokerPubcomp = 0x70;
constexpr std::uint8_t kBrokerSubscribe = 0x80;
constexpr std::uint8_t kBrokerUnsubscribe = 0xA0;
constexpr std::uint8_t kBrokerPingreq = 0xC0;
constexpr std::uint8_t kBrokerDisconnect = 0xE0;
// A declared length beyond this is treated as malformed: the broker never needs more for a test.
constexpr std::uint32_t kBrokerMaxPacket = 64u * 1024 * 1024;

std::vector<std::uint8_t> brokerPublishPacket(const std::string& topic, const std::string& payload, int qos,
                                              std::uint16_t mid, bool dup) {
    // The flags go into the low bits of the first byte: a repeated packet at QoS 1 gives 0x30 |
    // 0x08 | 0x02 = 0x3A.
    return mqttPublish(static_cast<std::uint8_t>(kBrokerPublish | (dup ? 0x08 : 0) | (qos << 1)), topic, mid, payload);
}

// Reads the fields of a packet body; every read past the end fails the reader.
class BrokerReader {
  public:
    // Keeps a reference to the packet, which must outlive the reader.
    explicit BrokerReader(const std::vector<std::uint8_t>& body, std::size_t start) : body_(body), pos_(start) {}
    bool ok() const { return ok_; }
    // Zero after a failure, so rest() then returns nothing.
    std::size_t left() const { return ok_ ? body_.size() - pos_ : 0; }
    std::uint8_t byte() {
        // Failure sticks: once a read has run past the end, later ones return zero or empty text.
        // Callers can therefore read a whole layout and check ok() once.
        if (!ok_ || pos_ + 1 > body_.size()) {
            ok_ = false;
            return 0;
        }
        return body_[pos_++];
    }
    std::uint16_t uint16() {
        // The high byte comes first, and it is read in its own statement because the operands of |
        // have no fixed order of evaluation. Bytes 0x01 and 0x2C give 300.
        const std::uint16_t high = byte();
        return static_cast<std::uint16_t>((high << 8) | byte());
    }
    std::string bytes(std::size_t count) {
        if (!ok_ || pos_ + count > body_.size()) {
            ok_ = false;
            return {};
        }
        std::string text(body_.begin() + static_cast<std::ptrdiff_t>(pos_),
                         body_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
        pos_ += count;
        return text;
    }
    // Text carries a two-byte length in front. If that length cannot be read, bytes() sees the
    // failed state and returns an empty string.
    std::string string() { return bytes(uint16()); }
    std::string rest() { return bytes(left()); }

  private:
    const std::vector<std::uint8_t>& body_;
    std::size_t pos_;
    bool ok_ = true;
};

}  // namespace

struct LoopbackBroker::State {
    // A message on its way to a client. `mid` stays 0 at QoS 0, which has no acknowledgement to
    // match.
    struct Outbound {
        std::uint16_t mid = 0;
        std::string topic;
        std::string payload;
        int qos = 0;
        // Set once PUBREC has come; after a reconnect the handshake then resumes with PUBREL
        // instead of the message.
        bool awaitingPubcomp = false;
    };
    // What the broker remembers for one client id across connections.
    struct Book {
        // Messages at QoS 1 or 2 that were sent but not finished, in sending order, which is also
        // the order of repetition.
        std::vector<Outbound> unacked;
        // Messages that came while the client had no connection.
        std::deque<Outbound> waiting;
        std::uint16_t lastMid = 0;
        // Ids of QoS 2 messages already routed, kept until PUBREL so that a repetition is not
        // routed twice.
        std::set<std::uint16_t> inboundAwaitingPubrel;
    };
    struct Connection {
        int fd = -1;
        std::string clientId;
        bool identified = false;
        // A closed record stays in the map until serve() sweeps it, so references held further up
        // the call chain remain valid.
        bool closed = false;
        // Bytes received that do not yet form a whole packet.
        std::vector<std::uint8_t> in;
        std::vector<std::uint8_t> out;
    };
    // Names the client rather than the connection, so a held acknowledgement goes to whichever
    // connection that client has at release.
    struct HeldAck {
        std::string clientId;
        std::uint8_t command = 0;
        std::uint16_t mid = 0;
    };

    mutable std::mutex mutex;  // guards everything below but the thread
    std::condition_variable changed;
    int listener = -1;
    int port = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    bool stopping = false;
    std::map<int, Connection> connections;  // by descriptor
    std::map<std::string, Book> books;
    // While this is empty, any user name and password are accepted.
    std::map<std::string, std::string> users;
    std::optional<std::uint8_t> forcedCode;
    bool silent = false;
    bool offline = false;
    bool answersPings = true;
    std::map<std::string, std::vector<std::string>> groups;
    AckMode ackMode = AckMode::InOrder;
    bool swallowsPublishes = false;
    std::size_t outOfOrderBatch = 2;
    std::vector<HeldAck> held;
    bool oneByte = false;
    bool packed = false;
    bool recording = true;
    // Zero means off; otherwise the packets left up to and including the one that cuts its
    // connection.
    std::size_t dropCountdown = 0;
    DropPicker dropPicker;
    BrokerKeeper keeper;
    std::vector<BrokerPacket> packets;
    std::vector<BrokerMessage> received;
    std::size_t connects = 0;
    std::size_t drops = 0;
    std::atomic<std::uint64_t> rounds{0};  // serve passes finished, read without the lock
    std::thread thread;

    // Skips closed records that have not been swept yet. The pointer is valid only while the mutex
    // is held.
    Connection* connectionOf(const std::string& clientId) {
        for (auto& [fd, connection] : connections) {
            if (connection.identified && !connection.closed && connection.clientId == clientId) {
                return &connection;
            }
        }
        return nullptr;
    }

    // The result can be ignored: the pipe does not block, and if it is full there are already
    // bytes in it to wake the poll.
    void wake() const {
        const char byte = 0;
        [[maybe_unused]] const auto written = ::write(wakeWrite, &byte, 1);
    }

    // Does nothing the second time, which matters because the descriptor number may already belong
    // to another socket. The wake-up gets the record swept soon.
    void close(Connection& connection) {
        if (connection.closed) {
            return;
        }
        connection.closed = true;
        ::shutdown(connection.fd, SHUT_RDWR);
        ::close(connection.fd);
        wake();
    }

    // Counts the cut. Endings that go straight to close(), such as a DISCONNECT or a takeover by a
    // newer connection, do not show in dropCount().
    void drop(Connection& connection) {
        ++drops;
        close(connection);
    }

    void flush(Connection& connection) {
        if (connection.closed || connection.out.empty()) {
            return;
        }
        const std::size_t step = oneByte ? 1 : connection.out.size();
        std::size_t sent = 0;
        while (sent < connection.out.size()) {
            const std::size_t count = std::min(step, connection.out.size() - sent);
            // MSG_NOSIGNAL turns a write to a gone peer into an error instead of a SIGPIPE that
            // would end the process.
            const auto written = ::send(connection.fd, connection.out.data() + sent, count, MSG_NOSIGNAL);
            // Covers the send timeout set in serve() as well, so a client that stops reading loses
            // its connection. The unsent rest is discarded below.
            if (written <= 0) {
                close(connection);
                break;
            }
            sent += static_cast<std::size_t>(written);
            if (oneByte) {
                // Lets the client see the packet arrive byte by byte rather than in one read.
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
        connection.out.clear();
    }

    void send(Connection& connection, std::vector<std::uint8_t> bytes) {
        if (connection.closed) {
            return;
        }
        // Recorded before writing, so the log can hold packets that the client did not receive.
        if (recording) {
            packets.push_back({BrokerPacket::Direction::ToClient, connection.clientId, bytes});
        }
        connection.out.insert(connection.out.end(), bytes.begin(), bytes.end());
        // In packed mode the bytes collect until a later flush, so that several packets leave in
        // one write.
        if (!packed) {
            flush(connection);
        }
    }

    std::uint16_t nextMid(Book& book) {
        // After 65535 the counter wraps to 0, which is skipped because 0 marks a message without
        // an id; the next id is 1.
        if (++book.lastMid == 0) {
            ++book.lastMid;
        }
        return book.lastMid;
    }

    void deliver(const std::string& clientId, const std::string& topic, const std::string& payload, int qos) {
        Book& book = books[clientId];
        // The id is assigned even when the client is away, so a waiting message already has it
        // when it is sent.
        Outbound message{qos > 0 ? nextMid(book) : std::uint16_t{0}, topic, payload, qos};
        Connection* connection = connectionOf(clientId);
        // The keeper hears of messages that stay in the book: any QoS while the client is away,
        // and QoS 1 or 2 in either case.
        if (connection == nullptr || qos > 0) {
            tellKeeper(keeper.kept, clientId, message);
        }
        if (connection == nullptr) {
            book.waiting.push_back(std::move(message));
            return;
        }
        sendOutbound(*connection, book, std::move(message));
    }

    static void tellKeeper(const std::function<void(const BrokerDelivery&)>& told, const std::string& clientId,
                           const Outbound& message) {
        if (told) {
            told(BrokerDelivery{clientId, message.topic, message.payload, message.qos});
        }
    }

    void sendOutbound(Connection& connection, Book& book, Outbound message) {
        send(connection, brokerPublishPacket(message.topic, message.payload, message.qos, message.mid, false));
        if (message.qos > 0) {
            // Kept even if the write just failed and closed the connection; the next CONNECT
            // repeats it.
            book.unacked.push_back(std::move(message));
        }
    }

    void route(const std::string& topic, const std::string& payload, int qos) {
        // Takes the text from `start` to the next slash: "u/m/bob/x" gives "bob". Without another
        // slash the length is huge and substr() stops at the end of the topic.
        const auto segment = [&](std::size_t start) { return topic.substr(start, topic.find('/', start) - start); };
        if (topic.starts_with("u/m/")) {
            deliver(segment(4), topic, payload, qos);
        } else if (topic.starts_with("g/m/")) {
            // An unknown group, like a topic with neither prefix, reaches nobody. The sender gets
            // a copy too when it is listed as a member.
            const auto group = groups.find(segment(4));
            if (group != groups.end()) {
                for (const auto& member : group->second) {
                    deliver(member, topic, payload, qos);
                }
            }
        }
    }

    void acknowledge(Connection& connection, std::uint8_t command, std::uint16_t mid) {
        switch (ackMode) {
            case AckMode::InOrder:
                send(connection, mqttWithMid(command, mid));
                return;
            case AckMode::Never:
                return;
            case AckMode::Held:
                held.push_back({connection.clientId, command, mid});
                return;
            case AckMode::OutOfOrder:
                held.push_back({connection.clientId, command, mid});
                // With a batch of 2, acknowledgements for ids 5 and 6 go out as 6, then 5. The
                // count runs over all clients together, not per client.
                if (held.size() >= outOfOrderBatch) {
                    auto batch = std::move(held);
                    held.clear();
                    std::reverse(batch.begin(), batch.end());
                    sendHeld(batch);
                }
                return;
        }
    }

    void sendHeld(const std::vector<HeldAck>& acks) {
        for (const auto& ack : acks) {
            // An acknowledgement for a client that is no longer connected is discarded.
            if (Connection* connection = connectionOf(ack.clientId)) {
                send(*connection, mqttWithMid(ack.command, ack.mid));
            }
        }
        // Needed in packed mode, where send() only collects and the receivers may be other
        // connections than the one being served.
        flushAll();
    }

    void flushAll() {
        for (auto& [fd, connection] : connections) {
            flush(connection);
        }
    }

    // The client id a CONNECT names, read no further than needed.
    static std::string connectingClientId(const std::vector<std::uint8_t>& packet, std::size_t bodyStart) {
        // handle() needs the id for the drop picker before handleConnect() has stored it in the
        // connection. A packet that ends too early yields an empty id.
        BrokerReader reader(packet, bodyStart);
        reader.string();  // protocol
        reader.byte();    // level
        reader.byte();    // flags
        reader.uint16();  // keep-alive
        std::string clientId = reader.string();
        return reader.ok() ? clientId : std::string();
    }

    void handleConnect(Connection& connection, const std::vector<std::uint8_t>& packet, std::size_t bodyStart) {
        BrokerReader reader(packet, bodyStart);
        const std::string protocol = reader.string();
        const std::uint8_t level = reader.byte();
        const std::uint8_t flags = reader.byte();
        reader.uint16();  // keep-alive
        const std::string clientId = reader.string();
        std::optional<std::string> username;
        std::optional<std::string> password;
        if (flags & 0x80) {
            username = reader.string();
        }
        if (flags & 0x40) {
            password = reader.string();
        }
        // Whatever follows the credentials must be exactly three zero bytes; anything shorter,
        // longer or different is refused below.
        const std::string fill = reader.rest();
        if (!reader.ok() || protocol != "IMQ" || level != 3 || fill != std::string(3, '\0') || clientId.empty()) {
            drop(connection);
            return;
        }
        // One connection per client id: a newer one takes over and the earlier one is closed. The
        // second test keeps a repeated CONNECT from closing its own connection.
        if (Connection* earlier = connectionOf(clientId); earlier != nullptr && earlier != &connection) {
            close(*earlier);
        }
        connection.clientId = clientId;
        connection.identified = true;
        if (recording) {
            packets.back().clientId = clientId;  // the CONNECT just recorded
        }
        // Counted before the answer is chosen, so refused and unanswered attempts are included.
        ++connects;
        // The connection stays open and identified but gets no CONNACK, and nothing from its book
        // is sent here.
        if (silent) {
            return;
        }
        std::uint8_t code = 0;
        // Takes precedence over the user table: a forced 0 accepts any credentials.
        if (forcedCode) {
            code = *forcedCode;
        } else if (!users.empty()) {
            const auto user = username ? users.find(*username) : users.end();
            if (user == users.end() || !password || user->second != *password) {
                code = 4;
            }
        }
        send(connection, mqttPacket(0x20, {0, code}));
        if (code != 0) {
            // In packed mode the refusal would still be in the buffer, and closing would lose it.
            flush(connection);
            close(connection);
            return;
        }
        Book& book = books[clientId];
        // Unfinished messages go before the waiting ones, which keeps the original order. They
        // keep their ids and carry the duplicate flag so that the client can recognise a
        // repetition.
        for (const auto& message : book.unacked) {
            if (message.awaitingPubcomp) {
                send(connection, mqttWithMid(kBrokerPubrel | 0x0A, message.mid));
            } else {
                send(connection, brokerPublishPacket(message.topic, message.payload, message.qos, message.mid, true));
            }
        }
        auto waiting = std::move(book.waiting);
        book.waiting.clear();
        for (auto& message : waiting) {
            if (message.qos > 0 && message.mid == 0) {
                message.mid = nextMid(book);
            }
            // QoS 0 brings no acknowledgement, so the keeper is told of the delivery at the moment
            // of sending; for the others handleAck() reports it.
            if (message.qos == 0) {
                tellKeeper(keeper.delivered, clientId, message);
            }
            sendOutbound(connection, book, std::move(message));
        }
    }

    void handlePublish(Connection& connection, const std::vector<std::uint8_t>& packet, std::size_t bodyStart) {
        BrokerReader reader(packet, bodyStart);
        BrokerMessage message;
        message.clientId = connection.clientId;
        // The QoS is in bits 1 and 2: a first byte of 0x34 gives 0x04 >> 1 = 2. The value 3 is
        // possible in these bits but invalid, and is rejected below.
        message.qos = (packet[0] & 0x06) >> 1;
        message.dup = (packet[0] & 0x08) != 0;
        message.topic = reader.string();
        // A message id is present only above QoS 0; reading one at QoS 0 would eat two bytes of
        // the payload.
        if (message.qos > 0) {
            message.mid = reader.uint16();
        }
        message.payload = reader.rest();
        if (!reader.ok() || message.topic.empty() || message.qos == 3) {
            drop(connection);
            return;
        }
        // A swallowed message leaves no trace in received() and gets no acknowledgement, though
        // packets() still shows it.
        if (swallowsPublishes) {
            return;
        }
        if (recording) {
            received.push_back(message);
        }
        if (message.qos == 2) {
            Book& book = books[connection.clientId];
            // A repeated id is not routed again, but PUBREC is sent all the same, since the client
            // may have missed the first one.
            if (book.inboundAwaitingPubrel.insert(message.mid).second) {
                route(message.topic, message.payload, message.qos);
            }
            acknowledge(connection, kBrokerPubrec, message.mid);
            return;
        }
        route(message.topic, message.payload, message.qos);
        if (message.qos == 1) {
            acknowledge(connection, kBrokerPuback, message.mid);
        }
    }

    void handleAck(Connection& connection, std::uint8_t type, std::uint16_t mid) {
        Book& book = books[connection.clientId];
        const auto found = std::find_if(book.unacked.begin(), book.unacked.end(),
                                        [mid](const Outbound& message) { return message.mid == mid; });
        switch (type) {
            case kBrokerPuback:
            // PUBACK ends a QoS 1 message and PUBCOMP a QoS 2 one. An id that is not in the book
            // is ignored.
            case kBrokerPubcomp:
                if (found != book.unacked.end()) {
                    tellKeeper(keeper.delivered, connection.clientId, *found);
                    book.unacked.erase(found);
                }
                return;
            case kBrokerPubrec:
                // Only for a message of ours: a test may play the rest of a handshake with raw packets.
                if (found != book.unacked.end()) {
                    // The message stays in `unacked` until PUBCOMP, so a cut between the two steps
                    // can be made good after a reconnect.
                    found->awaitingPubcomp = true;
                    send(connection, mqttWithMid(kBrokerPubrel | 0x02, mid));
                }
                return;
            case kBrokerPubrel:
                // Frees the id for a new message. PUBCOMP goes out even for an unknown id, which
                // answers a repeated PUBREL, and it is not subject to the acknowledgement mode.
                book.inboundAwaitingPubrel.erase(mid);
                send(connection, mqttWithMid(kBrokerPubcomp, mid));
                return;
            default:
                return;
        }
    }

    void handle(Connection& connection, const std::vector<std::uint8_t>& packet, std::size_t bodyStart) {
        // Comes before the drop checks, so the packet that triggers a cut is in the log although
        // it is not acted on.
        if (recording) {
            packets.push_back({BrokerPacket::Direction::FromClient, connection.clientId, packet});
        }
        // Counts packets from all connections together; with 1 the very next packet cuts the
        // connection it came on.
        if (dropCountdown > 0 && --dropCountdown == 0) {
            drop(connection);
            return;
        }
        const std::uint8_t type = packet[0] & 0xF0;
        if (dropPicker &&
            dropPicker(type == kBrokerConnect ? connectingClientId(packet, bodyStart) : connection.clientId, type)) {
            drop(connection);
            return;
        }
        // CONNECT has to come first; anything else from an unidentified connection ends it.
        if (type != kBrokerConnect && !connection.identified) {
            drop(connection);
            return;
        }
        BrokerReader reader(packet, bodyStart);
        switch (type) {
            case kBrokerConnect:
                handleConnect(connection, packet, bodyStart);
                return;
            case kBrokerPublish:
                handlePublish(connection, packet, bodyStart);
                return;
            case kBrokerPuback:
            case kBrokerPubrec:
            case kBrokerPubrel:
            case kBrokerPubcomp: {
                const std::uint16_t mid = reader.uint16();
                if (!reader.ok()) {
                    drop(connection);
                    return;
                }
                handleAck(connection, type, mid);
                return;
            }
            case kBrokerSubscribe: {
                const std::uint16_t mid = reader.uint16();
                // The subscription is confirmed with the QoS asked for but not stored, because
                // route() finds the receivers from the topic itself.
                reader.string();
                const std::uint8_t qos = reader.byte();
                std::vector<std::uint8_t> body;
                mqttAppendUint16(body, mid);
                body.push_back(qos);
                send(connection, mqttPacket(0x90, body));
                return;
            }
            case kBrokerUnsubscribe:
                send(connection, mqttWithMid(0xB0, reader.uint16()));
                return;
            case kBrokerPingreq:
                if (answersPings) {
                    send(connection, mqttPacket(0xD0, {}));
                }
                return;
            case kBrokerDisconnect:
                close(connection);
                return;
            default:
                drop(connection);
                return;
        }
    }

    // Handles every whole packet in the connection's input.
    void consume(Connection& connection) {
        // Offset of the first unhandled byte. Handled packets are removed in one go after the loop
        // instead of shifting the buffer for each.
        std::size_t start = 0;
        while (!connection.closed) {
            const std::size_t available = connection.in.size() - start;
            if (available < 2) {
                break;
            }
            // The length comes in groups of seven bits, lowest first, with the high bit meaning
            // that more follow. Bytes 0xC1 0x02 give 65 + 2 * 128 = 321, and with the type byte
            // and two length bytes the packet is 324 bytes long.
            std::uint32_t remaining = 0;
            std::uint32_t multiplier = 1;
            std::size_t lengthBytes = 0;
            bool complete = false;
            while (lengthBytes < 4 && 1 + lengthBytes < available) {
                const std::uint8_t byte = connection.in[start + 1 + lengthBytes];
                ++lengthBytes;
                remaining += (byte & 127u) * multiplier;
                multiplier *= 128;
                if ((byte & 128) == 0) {
                    complete = true;
                    break;
                }
            }
            if (!complete) {
                // Four bytes that all ask for another cannot be a valid length. With fewer, the
                // rest may still arrive, so the input is kept.
                if (lengthBytes == 4 || remaining > kBrokerMaxPacket) {
                    drop(connection);
                }
                break;
            }
            const std::size_t total = 1 + lengthBytes + remaining;
            if (available < total) {
                break;
            }
            const std::vector<std::uint8_t> packet(connection.in.begin() + static_cast<std::ptrdiff_t>(start),
                                                   connection.in.begin() + static_cast<std::ptrdiff_t>(start + total));
            start += total;
            handle(connection, packet, 1 + lengthBytes);
        }
        connection.in.erase(connection.in.begin(), connection.in.begin() + static_cast<std::ptrdiff_t>(start));
        // In packed mode this is where the answers to everything just consumed leave together.
        flush(connection);
    }

    void serve() {
        std::vector<pollfd> watched;
        while (true) {
            watched.clear();
            {
                // The list is built under the lock, but the poll below runs without it so that
                // test calls can get in.
                std::lock_guard lock(mutex);
                if (stopping) {
                    return;
                }
                // The listener and the pipe must stay first and second: the code below uses index
                // 0 for the listener and reads connections from index 2 on.
                watched.push_back({listener, POLLIN, 0});
                watched.push_back({wakeRead, POLLIN, 0});
                for (const auto& [fd, connection] : connections) {
                    if (!connection.closed) {
                        watched.push_back({fd, POLLIN, 0});
                    }
                }
            }
            ::poll(watched.data(), watched.size(), 200);
            std::lock_guard lock(mutex);
            if (stopping) {
                return;
            }
            char drained[64];
            // Ends when the pipe is empty, which works only because it does not block. Several
            // wake-ups are thus answered by one pass.
            while (::read(wakeRead, drained, sizeof drained) > 0) {
            }
            if (watched[0].revents & POLLIN) {
                // Takes one connection per pass; poll() reports the listener again while others
                // are waiting.
                const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0 && offline) {
                    // Down: the connection ends before a byte of it is read, as with a broker whose process
                    // is gone behind its address.
                    ::shutdown(fd, SHUT_RDWR);
                    ::close(fd);
                } else if (fd >= 0) {
                    const int one = 1;
                    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    // Writes happen with the mutex held, so a client that does not read would
                    // otherwise block the whole broker for good.
                    const timeval sendLimit{5, 0};
                    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
                    // A connection closed earlier in this pass may have had the same descriptor; its record
                    // must not stand for the new one (it would be swept away as closed).
                    Connection fresh;
                    fresh.fd = fd;
                    connections.insert_or_assign(fd, std::move(fresh));
                }
            }
            for (std::size_t i = 2; i < watched.size(); ++i) {
                // Looked up again because a test call during the poll, or a packet handled earlier
                // in this pass, may have closed the connection.
                const auto found = connections.find(watched[i].fd);
                if (found == connections.end() || found->second.closed || watched[i].revents == 0) {
                    continue;
                }
                Connection& connection = found->second;
                std::uint8_t buffer[65536];
                while (true) {
                    const auto count = ::recv(connection.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (count > 0) {
                        connection.in.insert(connection.in.end(), buffer, buffer + count);
                        continue;
                    }
                    if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                        // Bytes that came before the end are handled first, so a last message
                        // followed by a disconnect is not lost.
                        consume(connection);
                        close(connection);
                    }
                    break;
                }
                consume(connection);
            }
            // The one place where records are erased, after all references to them in this pass
            // are done with.
            std::erase_if(connections, [](const auto& entry) { return entry.second.closed; });
            ++rounds;
            changed.notify_all();
        }
    }
};

LoopbackBroker::LoopbackBroker() : state_(std::make_unique<State>()) {
    State& state = *state_;
    state.listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port is left at 0, so the system picks a free one and getsockname() reads it back.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (state.listener < 0 || ::bind(state.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(state.listener, 64) != 0 ||
        ::getsockname(state.listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the loopback broker cannot listen");
    }
    state.port = ntohs(address.sin_port);
    int pipe[2];
    // Non-blocking at both ends: serve() drains until nothing is left, and wake() must not stall
    // while the mutex is held.
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("the loopback broker cannot make its wake-up pipe");
    }
    state.wakeRead = pipe[0];
    state.wakeWrite = pipe[1];
    // Started last, when the sockets and the pipe that serve() uses are in place.
    state.thread = std::thread([&state] { state.serve(); });
}

LoopbackBroker::~LoopbackBroker() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->wake();
    }
    state_->thread.join();
    // Runs after the join, so no lock is needed. The pipe is closed after the connections because
    // close() still writes to it.
    for (auto& [fd, connection] : state_->connections) {
        state_->close(connection);
    }
    ::close(state_->listener);
    ::close(state_->wakeRead);
    ::close(state_->wakeWrite);
}

// Needs no lock, as the port is set before the thread starts and does not change afterwards.
int LoopbackBroker::port() const {
    return state_->port;
}

void LoopbackBroker::acceptUser(const std::string& username, const std::string& password) {
    std::lock_guard lock(state_->mutex);
    state_->users[username] = password;
}

void LoopbackBroker::forceConnackCode(std::optional<std::uint8_t> code) {
    std::lock_guard lock(state_->mutex);
    state_->forcedCode = code;
}

void LoopbackBroker::setSilent(bool silent) {
    std::lock_guard lock(state_->mutex);
    state_->silent = silent;
}

void LoopbackBroker::setAnswersPings(bool answers) {
    std::lock_guard lock(state_->mutex);
    state_->answersPings = answers;
}

void LoopbackBroker::registerGroup(const std::string& group, std::vector<std::string> members) {
    std::lock_guard lock(state_->mutex);
    state_->groups[group] = std::move(members);
}

void LoopbackBroker::setAckMode(AckMode mode, std::size_t outOfOrderBatch) {
    std::lock_guard lock(state_->mutex);
    state_->ackMode = mode;
    // A batch of 0 is raised to 1, which sends each acknowledgement at once.
    state_->outOfOrderBatch = std::max<std::size_t>(outOfOrderBatch, 1);
}

void LoopbackBroker::setSwallowsPublishes(bool swallows) {
    std::lock_guard lock(state_->mutex);
    state_->swallowsPublishes = swallows;
}

// The list is moved out first, so acknowledgements are sent once even if this is called again.
void LoopbackBroker::releaseHeldAcks() {
    std::lock_guard lock(state_->mutex);
    auto held = std::move(state_->held);
    state_->held.clear();
    state_->sendHeld(held);
}

void LoopbackBroker::setOneByteWrites(bool oneByte) {
    std::lock_guard lock(state_->mutex);
    state_->oneByte = oneByte;
}

void LoopbackBroker::setPackedWrites(bool packed) {
    std::lock_guard lock(state_->mutex);
    state_->packed = packed;
    // Sends what packed mode has collected, so nothing is stranded when it is switched off.
    state_->flushAll();
}

void LoopbackBroker::publishTo(const std::string& clientId, const std::string& topic, const std::string& payload,
                               int qos) {
    std::lock_guard lock(state_->mutex);
    state_->deliver(clientId, topic, payload, qos);
    // The test's thread does the writing here; in packed mode nothing else would push the message
    // out until the client sends something.
    state_->flushAll();
}

void LoopbackBroker::sendRaw(const std::string& clientId, const std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(state_->mutex);
    if (auto* connection = state_->connectionOf(clientId)) {
        // The bytes appear in packets() but not in the client's book, so they are not repeated
        // after a reconnect. Without a connection nothing happens.
        state_->send(*connection, bytes);
        state_->flush(*connection);
    }
}

void LoopbackBroker::dropClient(const std::string& clientId) {
    std::lock_guard lock(state_->mutex);
    if (auto* connection = state_->connectionOf(clientId)) {
        state_->drop(*connection);
    }
}

void LoopbackBroker::setOffline(bool offline) {
    std::lock_guard lock(state_->mutex);
    state_->offline = offline;
    // Existing connections are cut and counted as drops, while the books stay, so clients get what
    // they are owed once the broker is back.
    if (offline) {
        for (auto& [fd, connection] : state_->connections) {
            if (!connection.closed) {
                state_->drop(connection);
            }
        }
    }
}

void LoopbackBroker::dropAtPacket(std::size_t n) {
    std::lock_guard lock(state_->mutex);
    state_->dropCountdown = n;
}

void LoopbackBroker::setRandomDrops(std::uint32_t seed, double probability) {
    if (probability <= 0) {
        setDrops({});
        return;
    }
    // The generator lives in the lambda, hence `mutable`. The same seed with the same sequence of
    // packets gives the same cuts. The draw is below 1.0, so a probability of 1 cuts at each
    // packet.
    setDrops([random = std::mt19937(seed), probability](const std::string&, std::uint8_t) mutable {
        return std::uniform_real_distribution<double>(0.0, 1.0)(random) < probability;
    });
}

void LoopbackBroker::setDrops(DropPicker picker) {
    std::lock_guard lock(state_->mutex);
    // One slot serves both ways of dropping: setRandomDrops() replaces a picker set here, and the
    // other way round.
    state_->dropPicker = std::move(picker);
}

void LoopbackBroker::setKeeper(BrokerKeeper keeper) {
    std::lock_guard lock(state_->mutex);
    state_->keeper = std::move(keeper);
}

void LoopbackBroker::setRecording(bool recording) {
    std::lock_guard lock(state_->mutex);
    state_->recording = recording;
}

std::vector<BrokerPacket> LoopbackBroker::packets() const {
    std::lock_guard lock(state_->mutex);
    return state_->packets;
}

std::vector<BrokerPacket> LoopbackBroker::packetsOfType(std::uint8_t type) const {
    std::lock_guard lock(state_->mutex);
    std::vector<BrokerPacket> found;
    std::copy_if(state_->packets.begin(), state_->packets.end(), std::back_inserter(found),
                 [type](const BrokerPacket& packet) { return packet.type() == type; });
    return found;
}

std::vector<BrokerMessage> LoopbackBroker::received() const {
    std::lock_guard lock(state_->mutex);
    return state_->received;
}

std::size_t LoopbackBroker::connectCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->connects;
}

std::size_t LoopbackBroker::dropCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->drops;
}

bool LoopbackBroker::isConnected(const std::string& clientId) const {
    std::lock_guard lock(state_->mutex);
    return state_->connectionOf(clientId) != nullptr;
}

std::size_t LoopbackBroker::pendingFor(const std::string& clientId) const {
    std::lock_guard lock(state_->mutex);
    // Uses find() rather than [], so that asking about an unknown client does not create a book
    // for it.
    const auto book = state_->books.find(clientId);
    return book == state_->books.end() ? 0 : book->second.unacked.size() + book->second.waiting.size();
}

// Empties the two logs; the connect and drop counters and the clients' books are left as they are.
void LoopbackBroker::clearRecords() {
    std::lock_guard lock(state_->mutex);
    state_->packets.clear();
    state_->received.clear();
}

bool LoopbackBroker::settle() const {
    const std::uint64_t start = state_->rounds;
    // The pass under way may have polled before the bytes came; the next one accepts what is waiting, the
    // one after reads what the new connections sent. Each is woken rather than left to its poll's timeout.
    return waitFor([&] {
        // Starting from 10, this holds once 13 passes are done. Each failed check wakes the poll,
        // so the passes follow one another quickly.
        if (state_->rounds >= start + 3) {
            return true;
        }
        state_->wake();
        return false;
    });
}

bool LoopbackBroker::waitFor(const std::function<bool()>& condition, double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is called without the mutex held, so it may use locking queries such as
    // isConnected().
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return condition();
        }
        std::unique_lock lock(state_->mutex);
        // serve() signals after each pass. The short limit covers a signal sent between the check
        // and this wait, and conditions that depend on something other than the broker.
        state_->changed.wait_for(lock, std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace lumesca::test
