#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Log.h"
#include "platform/db/SqliteConnection.h"

// How SqliteDataManager's table operations run their statements. For the database's own sources only.
namespace lumesca::database {

using RowReader = std::function<bool(const SqliteStatement&)>;

// Runs a statement that returns no rows; a failure is logged with SQLite's message.
template <class... Values>
bool write(SqliteConnection* connection, std::string_view sql, const Values&... values) {
    if (connection == nullptr) {
        LOG_DEBUG("数据库操作:{}失败!===={}", sql, "the database is not open");
        return false;
    }
    if (!connection->run(sql, values...)) {
        LOG_DEBUG("数据库操作:{}失败!===={}", sql, connection->lastError());
        return false;
    }
    return true;
}

// Calls `onRow` for each row of the query while it answers true. False when the database is not open or
// the query failed (logged).
template <class... Values>
bool read(SqliteConnection* connection, std::string_view sql, const RowReader& onRow,
          const Values&... values) {
    if (connection == nullptr) {
        return false;
    }
    if (!connection->query(sql, onRow, values...)) {
        LOG_DEBUG("数据库操作:{}失败!===={}", sql, connection->lastError());
        return false;
    }
    return true;
}

// Whether the query finds a row.
template <class... Values>
bool exists(SqliteConnection* connection, std::string_view sql, const Values&... values) {
    bool found = false;
    read(
        connection, sql,
        [&found](const SqliteStatement&) {
            found = true;
            return false;
        },
        values...);
    return found;
}

// The first column of the query's first row as an integer, or nothing when there is no row.
template <class... Values>
std::optional<std::int64_t> firstInteger(SqliteConnection* connection, std::string_view sql,
                                         const Values&... values) {
    std::optional<std::int64_t> value;
    read(
        connection, sql,
        [&value](const SqliteStatement& row) {
            value = row.integer(0);
            return false;
        },
        values...);
    return value;
}

// A message id given as text: its decimal digits, with an optional sign; nothing for any other text.
std::optional<std::int64_t> messageIdOfText(std::string_view text);

// The id a message row is stored under: m_idInDB read as a 64-bit integer (its leading digits), or no id
// at all for an empty text, so records without an id never collide.
std::optional<std::int64_t> storedMessageId(std::string_view idInDB);

// A LIKE pattern matching texts that contain `text` literally ("%" and "_" included); use with
// ESCAPE '\'.
std::string containsPattern(std::string_view text);

// The index letter a stored pinyin gives: its first character when that is a visible ASCII character,
// '#' otherwise.
char firstCharOfPinyin(std::string_view pinyin);

}  // namespace lumesca::database
