#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumesca::test {

// A PUBLISH the broker sent.
struct ChatLinkMessage {
    std::string topic;
    std::string payload;
};

// One chat client's link to the stack's broker, spoken byte by byte over a blocking socket: enough to log a
// user's connection in, send lines and read what the broker routes to it. Every read gives up at the real
// time ceiling, so a message that never comes fails the test instead of hanging it.
class ChatLinkClient {
  public:
    ChatLinkClient() = default;
    ChatLinkClient(const ChatLinkClient&) = delete;
    ChatLinkClient& operator=(const ChatLinkClient&) = delete;
    ~ChatLinkClient();

    // Connects to "127.0.0.1:port" as the chat kit does; the CONNACK's code, or nothing when none came.
    std::optional<std::uint8_t> connect(const std::string& hostAndPort, const std::string& clientId,
                                        const std::string& password);
    bool publish(const std::string& topic, const std::string& payload);
    // The next PUBLISH whose topic starts with one of `topicPrefixes`, acknowledging each QoS 1 message it
    // passes; nothing when the link ends or the ceiling passes first.
    std::optional<ChatLinkMessage> nextMessage(const std::vector<std::string>& topicPrefixes);

  private:
    bool sendBytes(const std::vector<std::uint8_t>& bytes);
    // One whole packet: the command byte and the body.
    std::optional<std::pair<std::uint8_t, std::vector<std::uint8_t>>> readPacket();
    bool readExactly(std::uint8_t* into, std::size_t count);

    int socket_ = -1;
};

}  // namespace lumesca::test
