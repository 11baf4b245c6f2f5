#include "ChatHistory.h"

#include <array>
#include <string_view>

#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "SchoolTables.h"
#include "halyard/VYMessageFrame.h"
#include "halyard/VYMessageText.h"
#include "platform/db/SqliteConnection.h"
#include "support/LoopbackBroker.h"
#include "support/LoopbackChatServer.h"

namespace lumesca::localstack {
namespace {

constexpr std::string_view kChatHistorySchema = R"sql(
CREATE TABLE IF NOT EXISTS chat_lines(id INTEGER PRIMARY KEY AUTOINCREMENT, from_user TEXT NOT NULL,
    to_user TEXT NOT NULL, text TEXT NOT NULL, sent_at INTEGER NOT NULL);
)sql";

constexpr const char* kChatHistoryAccountPrefix = "1034_";
// The kit's message ids are the second of making times 65536 plus a count within that second.
constexpr std::uint64_t kChatHistoryIdsPerSecond = 65536;
constexpr int kChatHistoryAtLeastOnce = 1;

struct ChatHistorySeedLine {
    std::string_view fromUser;
    std::string_view toUser;
    std::string_view text;
    std::int64_t sentAt;
};

// 2026-12-03 evening, a minute or two apart.
constexpr std::array kChatHistorySeedLines{
    ChatHistorySeedLine{kSeedParentId, kSeedTeacherId, "王老师您好，李小明这周的作业是哪几页？", 1796302800},
    ChatHistorySeedLine{kSeedTeacherId, kSeedParentId, "练习册第10页到第12页，周五交。", 1796302920},
    ChatHistorySeedLine{kSeedParentId, kSeedTeacherId, "好的，谢谢王老师！", 1796303000},
};

bool chatHistorySeed(SqliteConnection& connection) {
    for (const auto& line : kChatHistorySeedLines) {
        if (!connection.run("INSERT INTO chat_lines(from_user, to_user, text, sent_at) VALUES(?, ?, ?, ?)",
                            line.fromUser, line.toUser, line.text, line.sentAt)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ChatHistory::chatAccountOf(const std::string& userId) {
    return kChatHistoryAccountPrefix + userId;
}

SchoolTableSet chatHistoryTables() {
    return {"the chat history", {"chat_lines"}, kChatHistorySchema, chatHistorySeed};
}

std::vector<ChatLine> ChatHistory::lines() const {
    std::vector<ChatLine> found;
    store_.reading([&found](SqliteConnection& connection) {
        connection.query("SELECT id, from_user, to_user, text, sent_at FROM chat_lines ORDER BY id",
                         [&found](const SqliteStatement& row) {
                             found.push_back({row.integer(0), row.text(1), row.text(2), row.text(3), row.integer(4)});
                             return true;
                         });
    });
    return found;
}

std::optional<ChatHistory::Frames> ChatHistory::framesByReceiver() const {
    Frames frames;
    for (const auto& line : lines()) {
        const std::string from = chatAccountOf(line.fromUser);
        const std::string to = chatAccountOf(line.toUser);
        auto message = halyard::VYMessageText::initWithChatType_ToId_MessageText(halyard::VYMessage::kChatTypeSingle,
                                                                                 to, line.text);
        message->fromid = from;
        message->mTime = line.sentAt;
        message->msgID = static_cast<std::uint64_t>(line.sentAt) * kChatHistoryIdsPerSecond +
                         static_cast<std::uint64_t>(line.id);
        const auto frame = halyard::VYMessageFrame::write(*message);
        if (!frame) {
            return std::nullopt;
        }
        // Both parties get the line: the sender's client shows it as its own, as after a reinstall.
        const std::string bytes(frame->begin(), frame->end());
        frames[to].emplace_back("u/m/" + to + "/" + from, bytes);
        frames[from].emplace_back("u/m/" + from + "/" + to, bytes);
    }
    return frames;
}

void serveChatHistory(test::LoopbackChatServer& chat, test::LoopbackBroker& broker, ChatHistory::Frames frames) {
    chat.setLoginObserver([&broker, frames = std::move(frames)](const std::string& identification) {
        const auto history = frames.find(identification);
        if (history == frames.end()) {
            return;
        }
        for (const auto& [topic, frame] : history->second) {
            broker.publishTo(identification, topic, frame, kChatHistoryAtLeastOnce);
        }
    });
}

}  // namespace lumesca::localstack
