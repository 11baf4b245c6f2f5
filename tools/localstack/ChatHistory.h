#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SchoolTables.h"

namespace lumesca::test {
class LoopbackBroker;
class LoopbackChatServer;
}

namespace lumesca::localstack {

class SchoolStore;

// The chat history's table and seeded texts.
SchoolTableSet chatHistoryTables();

// One text of a one-to-one chat between two of the school's people (user ids).
struct ChatLine {
    std::int64_t id = 0;
    std::string fromUser;
    std::string toUser;
    std::string text;
    std::int64_t sentAt = 0;  // seconds since 1970
};

// The chat history the school starts with, in a table of the school's SQLite file, and its delivery: the
// broker holds each text for its receiver until the receiver's chat client connects.
class ChatHistory {
  public:
    // Chat frames by the receiver's chat account, each with its topic.
    using Frames = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

    explicit ChatHistory(SchoolStore& store) : store_(store) {}

    // Every text, oldest first.
    std::vector<ChatLine> lines() const;
    // The chat frames of every text, by the chat account of each of its two parties (the sender's client
    // shows it as its own), each under its own topic. Each text keeps one message id, so a client that has it
    // already takes it once. Nothing when one cannot be made.
    std::optional<Frames> framesByReceiver() const;

    // The chat service's name for one of the school's users: "1034_" and the user id.
    static std::string chatAccountOf(const std::string& userId);

  private:
    SchoolStore& store_;
};

// Hands each user's chat history to the broker at every login of that user's chat client, before the login's
// reply: the broker keeps it for the client and hands it over right behind the CONNACK of the connection that
// follows, as a broker with queued messages does. A client in a fresh sandbox logs in and gets it; a client
// that only reconnects does not get it twice. The chat server must stop before the broker goes.
void serveChatHistory(test::LoopbackChatServer& chat, test::LoopbackBroker& broker, ChatHistory::Frames frames);

}  // namespace lumesca::localstack
