#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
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
    explicit ChatHistory(SchoolStore& store) : store_(store) {}

    // Every text, oldest first.
    std::vector<ChatLine> lines() const;
    // The chat frames of every text, by the receiver's chat account, each under its own topic. Each text
    // keeps one message id, so a client that has it already takes it once. Nothing when one cannot be made.
    std::optional<std::map<std::string, std::vector<std::pair<std::string, std::string>>>> framesByReceiver() const;

    // The chat service's name for one of the school's users: "1034_" and the user id.
    static std::string chatAccountOf(const std::string& userId);

  private:
    SchoolStore& store_;
};

// Hands each user's chat history to the broker once for every login of that user's chat client (a client in a
// fresh sandbox gets it too, a client that only reconnects does not get it twice), as soon as the client has
// been connected a moment. Watches from construction until destruction, which must come before the servers'.
class ChatHistoryCourier {
  public:
    using Frames = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

    ChatHistoryCourier(test::LoopbackBroker& broker, const test::LoopbackChatServer& chat, Frames frames);
    ChatHistoryCourier(const ChatHistoryCourier&) = delete;
    ChatHistoryCourier& operator=(const ChatHistoryCourier&) = delete;
    ~ChatHistoryCourier();

  private:
    void watch();

    test::LoopbackBroker& broker_;
    const test::LoopbackChatServer& chat_;
    const Frames frames_;
    std::mutex mutex_;  // guards stopping_
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread watcher_;  // last: starts once the fields above are ready
};

}  // namespace lumesca::localstack
