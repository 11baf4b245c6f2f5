#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumesca::test {

// A packet as it crossed the broker's sockets, whole, fixed header included.
struct BrokerPacket {
    enum class Direction { FromClient, ToClient };
    Direction direction = Direction::FromClient;
    std::string clientId;  // empty before the connection's CONNECT
    std::vector<std::uint8_t> bytes;

    std::uint8_t type() const { return bytes.empty() ? 0 : bytes[0] & 0xF0; }
    bool dup() const { return !bytes.empty() && (bytes[0] & 0x08) != 0; }
};

// A PUBLISH a client sent, decoded.
struct BrokerMessage {
    std::string clientId;
    std::string topic;
    std::string payload;
    int qos = 0;
    bool dup = false;
    std::uint16_t mid = 0;
};

// A message the broker takes for one client.
struct BrokerDelivery {
    std::string clientId;
    std::string topic;
    std::string payload;
    int qos = 0;
};

// Told, on the broker's thread, of what the broker owes its clients: `kept` when it takes a message for a
// client that it cannot consider handed over yet (one waiting for the client, or one at QoS 1 or 2 until its
// acknowledgement), `delivered` when that message is handed over (acknowledged, or at QoS 0 written to the
// client). Lets an owner keep them beyond the broker's life.
struct BrokerKeeper {
    std::function<void(const BrokerDelivery&)> kept;
    std::function<void(const BrokerDelivery&)> delivered;
};

// The chat broker on 127.0.0.1 with a port the system picks, from construction to destruction, speaking
// the chat kit's MQTT variant ("IMQ", level 3, CONNECT counted as 12 + payload with three zero bytes at
// its end). One thread serves every connection; tests script it from their own thread at any time.
//
// What it does:
// - CONNECT: checks the variant's header and, when users are set, the user name and password; answers
//   CONNACK 0, 4 for bad credentials, a code the test forces, or nothing (silent). A refused client is
//   disconnected after its CONNACK.
// - Routing by topic: "u/m/<to>/..." to the client whose id is <to>; "g/m/<group>/..." to every member
//   of the group, sender included. Other topics are recorded only. Messages for a client that is not
//   connected wait for it; messages a client has not acknowledged are sent again with DUP when it comes back.
// - QoS 0, 1 and 2 both ways; PINGREQ gets PINGRESP (unless switched off).
// - Scripts: acknowledgements of the clients' publishes in order, out of order (held in batches and
//   released newest first), held until released, or never; publishes swallowed whole; one-byte writes;
//   several packets in one write; raw bytes; drops of a client now, after a number of packets, at random
//   points of a seeded generator, or wherever a picker says.
// - Records every packet both ways, and every publish it received.
class LoopbackBroker {
  public:
    enum class AckMode { InOrder, OutOfOrder, Held, Never };
    // Whether a packet from a client ends its link instead of being handled: `clientId` is the one its
    // connection named, or for a CONNECT the one the packet names (empty when unreadable), `packetType` the
    // packet's first byte without its flags (0x10 CONNECT, 0x30 PUBLISH, ...).
    using DropPicker = std::function<bool(const std::string& clientId, std::uint8_t packetType)>;

    LoopbackBroker();
    LoopbackBroker(const LoopbackBroker&) = delete;
    LoopbackBroker& operator=(const LoopbackBroker&) = delete;
    ~LoopbackBroker();

    int port() const;

    // Credentials: with none set every CONNECT is accepted.
    void acceptUser(const std::string& username, const std::string& password);
    // Answers every CONNECT with this code instead of judging it; nothing goes back to judging.
    void forceConnackCode(std::optional<std::uint8_t> code);
    // Takes CONNECTs without answering them.
    void setSilent(bool silent);
    void setAnswersPings(bool answers);

    void registerGroup(const std::string& group, std::vector<std::string> members);

    // How the clients' QoS 1 publishes (PUBACK) and QoS 2 publishes (PUBREC) are acknowledged.
    void setAckMode(AckMode mode, std::size_t outOfOrderBatch = 2);
    // Sends the acknowledgements held back so far, in the order they were held.
    void releaseHeldAcks();
    // Swallows the clients' publishes: read off the link and then neither recorded as received, routed nor
    // acknowledged, as when a link dies on the way without a reset. The connection stays up.
    void setSwallowsPublishes(bool swallows);

    void setOneByteWrites(bool oneByte);
    // Packets made while handling one read are written together in one write.
    void setPackedWrites(bool packed);

    // Sends a PUBLISH to a client (kept for it when it is away).
    void publishTo(const std::string& clientId, const std::string& topic, const std::string& payload, int qos);
    // Sends bytes as they are.
    void sendRaw(const std::string& clientId, const std::vector<std::uint8_t>& bytes);

    void dropClient(const std::string& clientId);
    // Down: drops every connection and ends each new one at once, keeping what waits for each client (its
    // messages, their acknowledgements) for when it is back up.
    void setOffline(bool offline);
    // Drops the connection of the client that sends the n-th packet from now, before handling that packet.
    void dropAtPacket(std::size_t n);
    // Each packet from a client is dropped, before it is handled, with this probability; 0 stops it.
    void setRandomDrops(std::uint32_t seed, double probability);
    // Each packet from a client is dropped, before it is handled, when `picker` says so; an empty one stops it.
    // Called on the broker's thread.
    void setDrops(DropPicker picker);

    // Tells `keeper` of every message taken or handed over from now on; an empty keeper tells nobody.
    void setKeeper(BrokerKeeper keeper);

    // Recording is on from the start; long runs (benchmarks) switch it off to keep memory flat.
    void setRecording(bool recording);
    std::vector<BrokerPacket> packets() const;
    std::vector<BrokerPacket> packetsOfType(std::uint8_t type) const;
    std::vector<BrokerMessage> received() const;
    std::size_t connectCount() const;
    std::size_t dropCount() const;
    bool isConnected(const std::string& clientId) const;
    // Messages waiting for a client's acknowledgement or for the client itself.
    std::size_t pendingFor(const std::string& clientId) const;
    void clearRecords();

    // Waits until `condition` holds, at most `seconds` of real time; returns whether it held. The ceiling
    // is for a machine under heavy load: the wait ends as soon as the condition holds.
    bool waitFor(const std::function<bool()>& condition, double seconds = 60.0) const;
    // Waits until the broker has handled everything clients sent before the call (and written its answers):
    // an assertion that something did not reach the broker holds only after this. False at the ceiling.
    bool settle() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace lumesca::test
