#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3_stmt;

namespace lumesca {

class SqliteConnection;

// One prepared statement. Values are bound, never formatted into the statement text. Bound texts are not
// copied: they must stay alive until the statement is stepped to its end or reset, which the one-call
// helpers of SqliteConnection guarantee. A statement taken from a connection's cache goes back there,
// reset and with its bindings cleared, when this object goes away.
class SqliteStatement {
  public:
    enum class Step { Row, Done, Failed };

    SqliteStatement() = default;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    // False when preparing failed.
    explicit operator bool() const { return handle_ != nullptr; }

    // Parameters count from 1.
    bool bindText(int index, std::string_view text);
    bool bindInteger(int index, std::int64_t value);
    bool bindNull(int index);
    // Like texts, bound bytes are not copied.
    bool bindBlob(int index, std::span<const std::uint8_t> bytes);

    // Binds the values to parameters 1, 2, ... in order: texts as text, integers and booleans as
    // integers, byte spans and vectors as blobs, an empty optional as NULL.
    template <class... Values>
    bool bindAll(const Values&... values) {
        int index = 0;
        return (bindOne(++index, values) && ...);
    }

    Step step();
    // Steps to the end of a statement that returns no rows; true when it ran to completion.
    bool run();

    // Columns of the current row count from 0; a NULL reads as the empty text or 0.
    std::string text(int column) const;
    std::int64_t integer(int column) const;
    bool isNull(int column) const;
    // The bytes of a column, valid until the next step; empty for NULL.
    std::span<const std::uint8_t> blob(int column) const;

  private:
    friend class SqliteConnection;
    SqliteStatement(sqlite3_stmt* handle, SqliteConnection* cache) : handle_(handle), cache_(cache) {}

    template <class Value>
    bool bindOne(int index, const std::optional<Value>& value) {
        return value ? bindOne(index, *value) : bindNull(index);
    }

    template <class Value>
    bool bindOne(int index, const Value& value) {
        if constexpr (std::is_convertible_v<const Value&, std::span<const std::uint8_t>>) {
            return bindBlob(index, std::span<const std::uint8_t>(value));
        } else if constexpr (std::is_same_v<Value, bool>) {
            return bindInteger(index, value ? 1 : 0);
        } else if constexpr (std::is_integral_v<Value>) {
            return bindInteger(index, static_cast<std::int64_t>(value));
        } else {
            return bindText(index, std::string_view(value));
        }
    }

    void release();

    sqlite3_stmt* handle_ = nullptr;
    SqliteConnection* cache_ = nullptr;  // where the statement goes back to, or nothing to finalize it
};

}  // namespace lumesca
