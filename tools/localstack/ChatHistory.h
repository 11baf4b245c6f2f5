#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumesca::test {
class LoopbackBroker;
}

namespace lumesca::localstack {

class SchoolStore;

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
    explicit ChatHistory(SchoolStore& store) : store_(store) {}

    // Creates the table, and seeds it when the school was seeded afresh or it is empty. False, with
    // `error` set, when that fails.
    bool prepare(std::string& error);
    // Every text, oldest first.
    std::vector<ChatLine> lines() const;
    // Hands every text to the broker for its receiver, as the chat client that sent it would have.
    // Each keeps one message id, so a client that has it already takes it once.
    bool deliver(test::LoopbackBroker& broker) const;

    // The chat service's name for one of the school's users: "1034_" and the user id.
    static std::string chatAccountOf(const std::string& userId);

  private:
    SchoolStore& store_;
};

}  // namespace lumesca::localstack
