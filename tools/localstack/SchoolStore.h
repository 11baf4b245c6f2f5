#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"

namespace lumesca::localstack {

// A person of the school who can log in: a teacher (user type "1") or a parent (user type "3").
struct SchoolAccount {
    std::string account;  // the phone number typed at the login screen
    std::string passwordDigest;
    std::string userId;
    std::string userType;
    std::string name;
};

struct SchoolClass {
    std::string id;
    std::string name;
    std::string schoolName;
};

// A member of a class as the contacts list shows it: "2" a teacher, "1" a parent.
struct ClassMember {
    std::string userId;
    std::string type;
    std::string name;
};

struct SchoolChild {
    std::string id;
    std::string name;
    std::string parentId;
    std::string classId;
};

// A message between the school and its families, as the gateway keeps it.
struct SchoolMessage {
    std::int64_t id = 0;
    std::string senderId;
    std::string senderName;
    std::string kind;  // the client's `smsMessageType`
    std::string classIds;
    std::string userIds;
    std::string content;
    std::string pictureUrls;
    std::string voiceUrl;
    std::string sentAt;  // "yyyy-MM-dd HH:mm:ss"
};

// Which of a user's messages a list asks for.
struct SchoolMessageQuery {
    std::string kinds;  // "2,14"; empty: all
    int page = 1;
    int pageSize = 10;
    std::string childId;  // a parent's child keeps to that child's class; any other text: all children
    bool received = false;
    std::string month;  // "yyyyMM": only the messages sent in it; any other text: every month
};

// The seeded school's state in one SQLite file, so what one run sends is there in the next. Every write is
// one transaction. Safe from the servers' threads at once: one lock serialises the connection.
class SchoolStore {
  public:
    static constexpr const char* kFileName = "school.sqlite";

    // Opens (creating) the file in `folder` with every host's tables: seeds them all when the school is new or
    // `reseed` is set, else only a host whose tables have no rows yet. Nothing, with `error` set, when the file
    // cannot be opened or written.
    static std::unique_ptr<SchoolStore> open(const std::filesystem::path& folder, bool reseed, std::string& error);

    std::optional<SchoolAccount> accountNamed(const std::string& account) const;
    std::optional<SchoolAccount> accountOfUser(const std::string& userId) const;
    std::vector<SchoolAccount> accounts() const;
    // A parent's account for a number that registered itself, with the next free user id and the number as
    // its name; nothing when the number has an account already or the store cannot be written.
    std::optional<SchoolAccount> registerParent(const std::string& account,
                                                const std::string& passwordDigest);
    // The account's password digest becomes `passwordDigest`, so a login with any other is refused from then
    // on; false when the school has no such account or the store cannot be written.
    bool setPassword(const std::string& account, const std::string& passwordDigest);

    // A new session token for the user; userOfToken() finds it in later runs too.
    std::optional<std::string> startSession(const std::string& userId);
    std::optional<std::string> userOfToken(const std::string& token) const;

    // The classes a user teaches or has a child in, and each class's members.
    std::vector<SchoolClass> classesOf(const std::string& userId) const;
    std::vector<ClassMember> membersOf(const std::string& classId) const;
    std::vector<SchoolChild> childrenOf(const std::string& parentId) const;
    // The child of the class with this name; nothing when the class has none.
    std::optional<SchoolChild> childNamed(const std::string& classId, const std::string& name) const;
    std::optional<SchoolClass> classWithId(const std::string& classId) const;

    // Stores the message with a new id and returns it; nothing when it could not be stored.
    std::optional<std::int64_t> addMessage(const SchoolMessage& message);
    // A page (from 1) of the messages a teacher sent (or, with `received`, that named the teacher among its
    // recipients), or that reached a parent (through a child's class or by name), latest stored first.
    std::vector<SchoolMessage> messagesFor(const std::string& userId, const SchoolMessageQuery& query) const;
    std::optional<SchoolMessage> message(std::int64_t id) const;

    // For the hosts that keep tables of their own in the same file: `work` runs under the lock inside one
    // transaction, kept only when it answers true; `read` runs under the lock. Neither may call back here.
    bool transaction(const std::function<bool(SqliteConnection&)>& work);
    void reading(const std::function<void(SqliteConnection&)>& read) const;

  private:
    struct OpenKey {
        explicit OpenKey() = default;
    };

  public:
    SchoolStore(OpenKey, std::unique_ptr<SqliteConnection> connection) : connection_(std::move(connection)) {}

    // Every row of the query, each made by `make`, under the lock. The hosts beside the gateway read their
    // own tables through these too.
    template <class Row, class... Values>
    std::vector<Row> rowsOf(std::string_view sql, Row (*make)(const SqliteStatement&), const Values&... values) const {
        std::lock_guard lock(mutex_);
        std::vector<Row> rows;
        connection_->query(
            sql,
            [&rows, make](const SqliteStatement& row) {
                rows.push_back(make(row));
                return true;
            },
            values...);
        return rows;
    }
    template <class Row, class... Values>
    std::optional<Row> firstOf(std::string_view sql, Row (*make)(const SqliteStatement&), const Values&... values) const {
        auto rows = rowsOf(sql, make, values...);
        return rows.empty() ? std::nullopt : std::optional<Row>(std::move(rows.front()));
    }

  private:
    mutable std::mutex mutex_;  // guards connection_
    std::unique_ptr<SqliteConnection> connection_;
};

}  // namespace lumesca::localstack
