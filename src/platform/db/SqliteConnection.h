#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/SqliteStatement.h"

struct sqlite3;

namespace lumesca {

// One open SQLite database file. Statements that run often are prepared once and kept: prepare() hands
// out an idle cached statement for the same text, or prepares a new one, and the statement comes back to
// the cache when its holder lets go of it (so a statement still being stepped is never handed out twice).
// Not safe for concurrent use: its owner serialises access.
class SqliteConnection {
    // Only open() makes connections.
    struct OpenKey {
        explicit OpenKey() = default;
    };

  public:
    // Opens the file, creating it when it does not exist. The file and the journals SQLite keeps beside it
    // are readable and writable by their owner only: an existing file others could read is closed to them
    // first. Nothing when it cannot be opened; `error` then says why.
    static std::unique_ptr<SqliteConnection> open(const std::filesystem::path& path, std::string& error);

    SqliteConnection(OpenKey, sqlite3* handle) : handle_(handle) {}
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    // Runs statement text that carries no values (schema, pragmas). Whether every statement succeeded.
    bool execute(std::string_view sql);

    // A statement for the text; an empty one when the text cannot be prepared (lastError tells why).
    SqliteStatement prepare(std::string_view sql);

    // Prepares, binds and runs a statement that returns no rows. Whether it ran to completion.
    template <class... Values>
    bool run(std::string_view sql, const Values&... values) {
        SqliteStatement statement = prepare(sql);
        return statement && statement.bindAll(values...) && statement.run();
    }

    // Prepares and binds a query and calls `onRow` with the statement on each row, in order, while it
    // answers true. False when the query could not be prepared or failed while stepping.
    template <class... Values>
    bool query(std::string_view sql, const std::function<bool(const SqliteStatement&)>& onRow,
               const Values&... values) {
        SqliteStatement statement = prepare(sql);
        if (!statement || !statement.bindAll(values...)) {
            return false;
        }
        return stepRows(statement, onRow);
    }

    // SQLite's message for the last failure on this connection.
    std::string lastError() const;
    // SQLite's primary result code of the last failure (SQLITE_NOTADB, SQLITE_CORRUPT, ...).
    int lastErrorCode() const;

    // What PRAGMA table_info reports: the column names of a table, empty when there is no such table.
    std::vector<std::string> columnsOfTable(std::string_view table);

  private:
    friend class SqliteStatement;

    static bool stepRows(SqliteStatement& statement,
                         const std::function<bool(const SqliteStatement&)>& onRow);
    // Takes a statement back into the cache, or finalizes it when an equal one is already idle there.
    void recycle(sqlite3_stmt* statement);

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* handle_;
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> idle_;
};

}  // namespace lumesca
