/*
 * Creates, seeds and reads the school's chat history. Seeding stores the fixed texts, reads them
 * back with their row ids, encodes each as a chat frame and posts it to the mailbox of both
 * parties. The table set hands the schema and the seed function to the store, while reading goes
 * through the store with the same query and row mapping as the seed.
 */
#include "ChatHistory.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ChatMailbox.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "SchoolTables.h"
#include "halyard/VYMessageFrame.h"
#include "halyard/VYMessageText.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"

namespace lumesca::localstack {
namespace {

constexpr std::string_view kChatHistorySchema = R"sql(
CREATE TABLE IF NOT EXISTS chat_lines(id INTEGER PRIMARY KEY AUTOINCREMENT, from_user TEXT NOT NULL,
    to_user TEXT NOT NULL, text TEXT NOT NULL, sent_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS chat_mailbox(id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL,
    topic TEXT NOT NULL, payload BLOB NOT NULL, qos INTEGER NOT NULL);
)sql";

constexpr const char* kChatHistoryAccountPrefix = "1034_";
// The kit's message ids are the second of making times 65536 plus a count within that second.
constexpr std::uint64_t kChatHistoryIdsPerSecond = 65536;
// Delivery at this level may repeat a message, which is why a stable message id matters.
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

ChatLine chatHistoryLine(const SqliteStatement& row) {
    // Columns are read by position, so this order must match the select list of
    // kChatHistoryLinesQuery.
    return {row.integer(0), row.text(1), row.text(2), row.text(3), row.integer(4)};
}

constexpr std::string_view kChatHistoryLinesQuery =
    "SELECT id, from_user, to_user, text, sent_at FROM chat_lines ORDER BY id";

// Posts the text's chat frame to both of its parties, each under its own topic. Each text keeps one message
// id, so a client that has it already takes it once.
bool chatHistoryPost(SqliteConnection& connection, const ChatLine& line) {
    const std::string from = ChatHistory::chatAccountOf(line.fromUser);
    const std::string to = ChatHistory::chatAccountOf(line.toUser);
    auto message =
        halyard::VYMessageText::initWithChatType_ToId_MessageText(halyard::VYMessage::kChatTypeSingle, to, line.text);
    message->fromid = from;
    message->mTime = line.sentAt;
    // The row id fills the low 16 bits, so it must stay below 65536 or it would spill into the
    // next second. Row 2, sent at 1796302920, gets 1796302920 * 65536 + 2.
    message->msgID =
        static_cast<std::uint64_t>(line.sentAt) * kChatHistoryIdsPerSecond + static_cast<std::uint64_t>(line.id);
    const auto frame = halyard::VYMessageFrame::write(*message);
    if (!frame) {
        return false;
    }
    const std::string bytes(frame->begin(), frame->end());
    // The topic names the receiving account first and the other party second. Both copies carry
    // the same bytes, so the sender's copy still says who wrote it. If the first post fails, the
    // second is not tried.
    return ChatMailbox::post(connection, {to, "u/m/" + to + "/" + from, bytes, kChatHistoryAtLeastOnce}) &&
           ChatMailbox::post(connection, {from, "u/m/" + from + "/" + to, bytes, kChatHistoryAtLeastOnce});
}

bool chatHistorySeed(SqliteConnection& connection) {
    for (const auto& line : kChatHistorySeedLines) {
        if (!connection.run("INSERT INTO chat_lines(from_user, to_user, text, sent_at) VALUES(?, ?, ?, ?)",
                            line.fromUser, line.toUser, line.text, line.sentAt)) {
            return false;
        }
    }
    // The lines are read back because the message id needs the row id that the database assigned
    // on insert.
    std::vector<ChatLine> lines;
    connection.query(kChatHistoryLinesQuery, [&lines](const SqliteStatement& row) {
        lines.push_back(chatHistoryLine(row));
        return true;
    });
    // Posting in id order keeps the mailbox oldest first, and the first failure stops the rest and
    // fails the seed.
    return std::ranges::all_of(lines, [&connection](const ChatLine& line) { return chatHistoryPost(connection, line); });
}

}  // namespace

std::string ChatHistory::chatAccountOf(const std::string& userId) {
    return kChatHistoryAccountPrefix + userId;
}

SchoolTableSet chatHistoryTables() {
    return {"the chat history", {"chat_lines", "chat_mailbox"}, kChatHistorySchema, chatHistorySeed};
}

std::vector<ChatLine> ChatHistory::lines() const {
    return store_.rowsOf(kChatHistoryLinesQuery, &chatHistoryLine);
}

}  // namespace lumesca::localstack
