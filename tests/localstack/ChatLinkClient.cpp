/*
 * Speaks just enough MQTT over TCP for a test to act as a chat user. Outgoing packets go through
 * sendBytes; incoming ones are cut from the stream by readPacket, which takes its bytes from
 * readExactly. connect has to come first, as the other calls use the socket it leaves in socket_.
 * After a failed call the stream may stand in the middle of a packet, so the link is not meant to
 * be used further.
 */
#include "ChatLinkClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>

#include "support/MqttWire.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

constexpr std::uint8_t kChatLinkConnect = 0x10;
constexpr std::uint8_t kChatLinkConnack = 0x20;
constexpr std::uint8_t kChatLinkPublish = 0x30;
constexpr std::uint8_t kChatLinkPuback = 0x40;
constexpr std::uint16_t kChatLinkKeepAlive = 60;

}  // namespace

ChatLinkClient::~ChatLinkClient() {
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

std::optional<std::uint8_t> ChatLinkClient::connect(const std::string& hostAndPort,
                                                    const std::string& clientId,
                                                    const std::string& password) {
    const auto colon = hostAndPort.rfind(':');
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(hostAndPort.substr(colon + 1))));
    ::inet_pton(AF_INET, hostAndPort.substr(0, colon).c_str(), &address.sin_addr);
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The limit holds for each recv, not for a whole packet or a whole nextMessage call: bytes
    // that keep arriving start the wait anew.
    timeval patience{.tv_sec = kRealTimeCeiling.count(), .tv_usec = 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    if (socket_ < 0 || ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return std::nullopt;
    }
    // The chat kit's variant: protocol "IMQ" at level 3, user name and password, three zero bytes at the end.
    std::vector<std::uint8_t> body = mqttString("IMQ");
    body.push_back(3);
    // The connect flags: user name (0x80), password (0x40) and clean session (0x02).
    body.push_back(0xC2);
    mqttAppendUint16(body, kChatLinkKeepAlive);
    // The account goes in twice, first as the client id and then as the user name; the flags above
    // fix this order of fields.
    mqttAppendString(body, clientId);
    mqttAppendString(body, clientId);
    mqttAppendString(body, password);
    body.insert(body.end(), 3, 0);
    if (!sendBytes(mqttPacket(kChatLinkConnect, body))) {
        return std::nullopt;
    }
    const auto reply = readPacket();
    if (!reply || reply->first != kChatLinkConnack || reply->second.size() != 2) {
        return std::nullopt;
    }
    // The second byte of the CONNACK is the return code, 0 for accepted; a refusal is handed back
    // as its code, not as an empty result.
    return reply->second[1];
}

bool ChatLinkClient::publish(const std::string& topic, const std::string& payload) {
    // The command byte's QoS bits are 0, so no PUBACK is due, and true says only that the socket
    // took the bytes.
    return sendBytes(mqttPublish(kChatLinkPublish, topic, 0, payload));
}

std::optional<ChatLinkMessage> ChatLinkClient::nextMessage(const std::vector<std::string>& topicPrefixes) {
    while (auto packet = readPacket()) {
        const auto& [command, body] = *packet;
        if ((command & 0xF0) != kChatLinkPublish || body.size() < 2) {
            continue;
        }
        const std::size_t topicLength = (std::size_t{body[0]} << 8) | body[1];
        const int qos = (command >> 1) & 0x03;
        // Above QoS 0 a two-byte packet id stands between topic and payload: a 5-byte topic at QoS
        // 1 has its id at bytes 7 and 8 and its payload from byte 9. The check below also keeps
        // the reading of that id within the body.
        const std::size_t payloadStart = 2 + topicLength + (qos > 0 ? 2 : 0);
        if (payloadStart > body.size()) {
            return std::nullopt;
        }
        if (qos == 1) {
            const std::uint16_t mid =
                static_cast<std::uint16_t>((body[2 + topicLength] << 8) | body[3 + topicLength]);
            sendBytes(mqttWithMid(kChatLinkPuback, mid));
        }
        ChatLinkMessage message{
            std::string(body.begin() + 2, body.begin() + 2 + static_cast<long>(topicLength)),
            std::string(body.begin() + static_cast<long>(payloadStart), body.end())};
        // A message with another topic is dropped, not kept for a later call, so a test that wants
        // two kinds must ask for both at once.
        if (std::ranges::any_of(topicPrefixes, [&message](const auto& prefix) {
                return message.topic.starts_with(prefix);
            })) {
            return message;
        }
    }
    return std::nullopt;
}

bool ChatLinkClient::sendBytes(const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a link the broker has closed into a failed send; without it SIGPIPE
        // would end the test process.
        const auto written = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

std::optional<std::pair<std::uint8_t, std::vector<std::uint8_t>>> ChatLinkClient::readPacket() {
    std::uint8_t command = 0;
    if (!readExactly(&command, 1)) {
        return std::nullopt;
    }
    std::size_t length = 0;
    std::size_t scale = 1;
    // The length comes in groups of seven bits, lowest first, with the top bit set while more
    // follow: 0xC1 0x02 gives 65 + 2 * 128 = 321. Starting at 0x80 lets the loop read its first
    // digit, and a fifth digit is refused.
    for (std::uint8_t digit = 0x80; (digit & 0x80) != 0; scale *= 128) {
        if (scale > 128 * 128 * 128 || !readExactly(&digit, 1)) {
            return std::nullopt;
        }
        length += (digit & 0x7F) * scale;
    }
    std::vector<std::uint8_t> body(length);
    if (!readExactly(body.data(), length)) {
        return std::nullopt;
    }
    return std::pair{command, std::move(body)};
}

bool ChatLinkClient::readExactly(std::uint8_t* into, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        const auto read = ::recv(socket_, into + got, count - got, 0);
        if (read <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(read);
    }
    return true;
}

}  // namespace lumesca::test
