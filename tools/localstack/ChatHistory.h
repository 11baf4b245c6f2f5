#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SchoolTables.h"

namespace lumesca::localstack {

class SchoolStore;

// The chat history's table and seeded texts, and the chat mailbox (ChatMailbox) the seed posts them to.
SchoolTableSet chatHistoryTables();

// One text of a one-to-one chat between two of the school's people (user ids).
struct ChatLine {
    std::int64_t id = 0;
    std::string fromUser;
    std::string toUser;
    std::string text;
    std::int64_t sentAt = 0;  // seconds since 1970
};

// The chat history the school starts with, in a table of the school's SQLite file. A fresh school posts each
// text to both of its parties (the sender's client shows it as its own, as after a reinstall) in the chat
// mailbox, which hands it over once: at the first connection of each party's chat client, as a broker with
// queued messages does.
class ChatHistory {
  public:
    explicit ChatHistory(SchoolStore& store) : store_(store) {}

    // Every text, oldest first.
    std::vector<ChatLine> lines() const;

    // The chat service's name for one of the school's users: "1034_" and the user id.
    static std::string chatAccountOf(const std::string& userId);

  private:
    SchoolStore& store_;
};

}  // namespace lumesca::localstack
