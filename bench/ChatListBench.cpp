// The message tab's rebuild against the raw reads it is made of: 50 classes and 500 one-to-one
// conversations of 20 messages each, every partner in the contact table. Ours builds every row model
// (groups, each class's last message and unread count, the last message, unread count and contact of each
// chat, the time texts and previews) and lays the table out; the raw side runs the same reads as prepared
// statements. A message arriving rebuilds the whole list again: its cost is measured on its own.

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "chat/ChatListViewController.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/os/Sandbox.h"
#include "support/RatioReporter.h"
#include "widgets/SpeCommonTableView.h"

namespace {

using lumesca::ADTChatMessage;
using lumesca::ChatContentType;
using nlohmann::json;

// The 500 chats are dealt out over these 50 classes by stride, so each class gets ten partners.
constexpr int kChatListBenchClasses = 50;
constexpr int kChatListBenchChats = 500;
// The fill below counts on this value: message indexes run from 0 to 19, which become days 01 to
// 20 of a month, and the last two of them are left unread.
constexpr int kChatListBenchMessagesPerChat = 20;
constexpr const char* kChatListBenchUser = "5876";

// Index 7 gives "1034_60007". The class member lists carry the bare number, "60007".
std::string chatListBenchPeer(int index) { return fmt::format("1034_{}", 60000 + index); }

// Holds the one filled database that both sides read, in a temporary home of its own. The
// benchmarks call shared() before their timed loops, so the filling is not measured.
class ChatListBenchStore {
  public:
    static ChatListBenchStore& shared() {
        static ChatListBenchStore store;
        return store;
    }
    // The store keeps ownership and closes the connection itself; callers just borrow it.
    sqlite3* raw() const { return raw_; }

    // A copy would close the same connection and delete the same directory a second time.
    ChatListBenchStore(const ChatListBenchStore&) = delete;
    ChatListBenchStore& operator=(const ChatListBenchStore&) = delete;
    ~ChatListBenchStore() {
        // The raw connection and the shared manager go first, then the directory that holds the
        // database file. Removal reports through an error code, so a failed delete cannot throw
        // out of the destructor.
        sqlite3_close_v2(raw_);
        lumesca::SqliteDataManager::resetSharedInstance();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

  private:
    ChatListBenchStore() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "lumesca-bench-chatlist-XXXXXX").string();
        home_ = mkdtemp(pattern.data());
        // The home is set before the login and the database are written, so that both land in the
        // temporary directory.
        os::Sandbox::setHome(home_);
        // The user id and type written here are the same values the raw statements bind, so both
        // sides select the same rows.
        lumesca::LoginUserUtil::writeDictionaryToPlist({{"userId", kChatListBenchUser}, {"userType", "1"}});
        lumesca::sqliteADO::initDatabase();
        auto& database = lumesca::SqliteDataManager::sharedInstance();
        for (int classIndex = 0; classIndex < kChatListBenchClasses; ++classIndex) {
            const int classId = 300 + classIndex;
            lumesca::sqliteADO::saveGroupToDB(
                {{"classid", classId}, {"id", std::to_string(classId)}, {"name", fmt::format("{}班", classIndex)}});
            // The user is a member of each class: a class lists only for its own members.
            json members = json::array({{{"userid", kChatListBenchUser}, {"name", "王老师"}, {"type", "2"}}});
            // Starting at the class index and stepping by the number of classes puts every chat in
            // exactly one class: class 3 gets chats 3, 53, 103 and so on up to 453.
            for (int chat = classIndex; chat < kChatListBenchChats; chat += kChatListBenchClasses) {
                members.push_back({{"userid", std::to_string(60000 + chat)},
                                   {"name", fmt::format("家长{}", chat)},
                                   {"type", "1"},
                                   {"mid", fmt::format("http://files.example/{}.jpg", chat)}});
            }
            // Class 300 is saved under the group id "1034300".
            lumesca::sqliteADO::saveContactToDB_withGroupID(members, fmt::format("1034{}", classId));
        }
        // Ids run on across chats: chat 0 holds 1 to 20, chat 1 holds 21 to 40, and the last row
        // is 10000. A chat's newest message therefore has its highest id, which is what the raw
        // query looks for.
        int id = 1;
        for (int chat = 0; chat < kChatListBenchChats; ++chat) {
            for (int message = 0; message < kChatListBenchMessagesPerChat; ++message) {
                ADTChatMessage row;
                row.m_idInDB = std::to_string(id++);
                row.m_chatId = chatListBenchPeer(chat);
                row.m_oppositeChaterId = row.m_chatId;
                // Messages 0, 5, 10 and 15 are pictures. Message 19, the last of each chat, is a
                // text, so its preview has an emoji code in it.
                row.m_contentType = message % 5 == 0 ? ChatContentType::Picture : ChatContentType::Text;
                row.m_strMessageBody = fmt::format("第{}条消息(#微笑)", message);
                // Status 3 is what the unread query counts, so messages 18 and 19 give each chat
                // two unread and the table 1,000.
                row.m_messageStatus = message >= 18 ? 3 : 1;
                // Chat 7, message 3 gets "2016-03-04 07:07:00". The month stays between 1 and 5,
                // so the literal zero before it keeps the text well formed.
                row.m_strTime = fmt::format("2016-0{}-{:02} {:02}:{:02}:00", 1 + chat % 5, 1 + message,
                                            chat % 24, chat % 60);
                database.insertMessage(row);
            }
        }
        // Opened after the filling and without the create flag, so a wrong path fails to open and
        // does not leave an empty database behind.
        sqlite3_open_v2((os::Sandbox::documents() / "v1lumesca.db").c_str(), &raw_, SQLITE_OPEN_READWRITE, nullptr);
    }

    std::filesystem::path home_;
    sqlite3* raw_ = nullptr;
};

// One list serves both benchmarks, so its construction is not timed. Callers touch the store
// first; the list is then the later static and is destroyed before the store takes the database
// away.
std::shared_ptr<lumesca::ChatListViewController> chatListBenchList() {
    static const auto list = ui::make<lumesca::ChatListViewController>();
    return list;
}

void ChatListBuild_ours(benchmark::State& state) {
    ChatListBenchStore::shared();
    const auto list = chatListBenchList();
    for (auto _ : state) {
        list->setData();
        list->tableView()->reloadData();
        // Layout is asked for inside the loop so that its cost counts as part of the rebuild.
        list->tableView()->layoutIfNeeded();
        benchmark::DoNotOptimize(list->tableView()->visibleCells().size());
    }
}
BENCHMARK(ChatListBuild_ours)->Name("ChatList500/ours")->Unit(benchmark::kMillisecond);

// The reads one rebuild makes, as plain prepared statements.
void chatListBenchRawReads(sqlite3* raw) {
    // The caller must finalize what this returns. Preparing happens anew on every call of the
    // reads, so its cost is in each timed pass.
    const auto prepare = [raw](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &statement, nullptr);
        return statement;
    };
    sqlite3_stmt* groups = prepare("SELECT groupId, name, schoolName FROM contactGroupTable WHERE loginUserId = ?");
    // The numbered parameters let one bound user id serve both the outer query and the subquery,
    // which picks the highest id among the listed content types.
    sqlite3_stmt* last = prepare(
        "SELECT ID, m_strMessageBody, m_contentType, m_strTime, m_chatType FROM messageTable WHERE loginUserId = ?1 "
        "AND ID = (SELECT MAX(ID) FROM messageTable WHERE loginUserId = ?1 AND m_chatId = ?2 AND m_contentType IN "
        "(1, 2, 3, 6))");
    sqlite3_stmt* unread =
        prepare("SELECT COUNT(*) FROM messageTable WHERE loginUserId = ? AND m_messageStatus = 3 AND m_chatId = ?");
    sqlite3_stmt* chats = prepare(
        "SELECT DISTINCT m_chatId FROM messageTable WHERE loginUserId = ? AND m_contentType IN (1, 2, 3, 6)");
    sqlite3_stmt* contact = prepare("SELECT name, mid FROM contactGroupMemeberTable WHERE userId = ? AND "
                                    "loginUserId = ? AND loginUserType = ? LIMIT 1");
    std::size_t total = 0;
    // Runs once per class and once per chat: 50 + 500 = 550 pairs of queries a pass. The sum
    // exists so that the values read are used.
    const auto lastAndUnread = [&](const std::string& chatId) {
        sqlite3_bind_text(last, 1, kChatListBenchUser, -1, SQLITE_STATIC);
        // The chat id is copied by SQLite, while the user id is a constant that outlives the
        // statement and needs no copy.
        sqlite3_bind_text(last, 2, chatId.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(last) == SQLITE_ROW) {
            const auto* body = sqlite3_column_text(last, 1);
            total += body ? std::string(reinterpret_cast<const char*>(body)).size() : 0;
        }
        // A statement that has been stepped must be reset before it can be bound again; without
        // this the next chat's bind would be refused.
        sqlite3_reset(last);
        sqlite3_bind_text(unread, 1, kChatListBenchUser, -1, SQLITE_STATIC);
        sqlite3_bind_text(unread, 2, chatId.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(unread) == SQLITE_ROW) {
            total += static_cast<std::size_t>(sqlite3_column_int64(unread, 0));
        }
        sqlite3_reset(unread);
    };
    sqlite3_bind_text(groups, 1, kChatListBenchUser, -1, SQLITE_STATIC);
    while (sqlite3_step(groups) == SQLITE_ROW) {
        lastAndUnread(reinterpret_cast<const char*>(sqlite3_column_text(groups, 0)));
    }
    sqlite3_bind_text(chats, 1, kChatListBenchUser, -1, SQLITE_STATIC);
    std::vector<std::string> chatIds;
    while (sqlite3_step(chats) == SQLITE_ROW) {
        // The text pointer lasts only until the next step, so the id is copied into the vector.
        chatIds.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(chats, 0)));
    }
    for (const auto& chatId : chatIds) {
        lastAndUnread(chatId);
        sqlite3_bind_text(contact, 1, chatId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(contact, 2, kChatListBenchUser, -1, SQLITE_STATIC);
        sqlite3_bind_text(contact, 3, "1", -1, SQLITE_STATIC);
        if (sqlite3_step(contact) == SQLITE_ROW) {
            total += static_cast<std::size_t>(sqlite3_column_bytes(contact, 0));
        }
        sqlite3_reset(contact);
    }
    // All five are released on every pass; one left open would also keep the connection alive
    // after the store closes it.
    for (sqlite3_stmt* statement : {groups, last, unread, chats, contact}) {
        sqlite3_finalize(statement);
    }
    benchmark::DoNotOptimize(total);
}

void ChatListBuild_raw(benchmark::State& state) {
    sqlite3* raw = ChatListBenchStore::shared().raw();
    for (auto _ : state) {
        chatListBenchRawReads(raw);
    }
}
BENCHMARK(ChatListBuild_raw)->Name("ChatList500/raw")->Unit(benchmark::kMillisecond);

void ReceivedMessageRebuild_ours(benchmark::State& state) {
    ChatListBenchStore::shared();
    const auto list = chatListBenchList();
    // The list is filled before timing starts, so the loop measures rebuilding a full list and not
    // a first load.
    list->setData();
    list->tableView()->reloadData();
    // Repetitions run this again on the same store: the ids go on from the last run.
    static int next = 0;
    for (auto _ : state) {
        // The insert is kept out of the measured time; what is timed is the refresh and the layout
        // after it.
        state.PauseTiming();
        ADTChatMessage row;
        row.m_idInDB = std::to_string(900000 + next);
        // The counter moves on here, after the id above has used it. Messages go round the chats
        // in turn, so the first and the 501st both reach chat 0.
        row.m_chatId = chatListBenchPeer(next++ % kChatListBenchChats);
        row.m_oppositeChaterId = row.m_chatId;
        row.m_contentType = ChatContentType::Text;
        row.m_strMessageBody = "刚收到";
        row.m_messageStatus = 3;
        // Later than every filled row, whose times end in May, so the new message is the latest of
        // its chat by time as well as by id.
        row.m_strTime = "2016-06-30 23:59:59";
        lumesca::SqliteDataManager::sharedInstance().insertMessage(row);
        state.ResumeTiming();
        list->refreshTableView();
        list->tableView()->layoutIfNeeded();
        benchmark::DoNotOptimize(list->arrList.size());
    }
}
BENCHMARK(ReceivedMessageRebuild_ours)->Name("ChatListRebuildAfterMessage/ours")->Unit(benchmark::kMillisecond);

void ReceivedMessageRebuild_raw(benchmark::State& state) {
    // No message is inserted on this side: it repeats the full set of reads over the table as the
    // earlier runs left it.
    sqlite3* raw = ChatListBenchStore::shared().raw();
    for (auto _ : state) {
        chatListBenchRawReads(raw);
    }
}
BENCHMARK(ReceivedMessageRebuild_raw)->Name("ChatListRebuildAfterMessage/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return lumesca::bench::runWithRatios(argc, argv); }
