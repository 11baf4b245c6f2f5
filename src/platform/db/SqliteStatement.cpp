/*
 * Wraps one prepared SQLite statement through binding, stepping and reading columns. Ownership
 * lives in a pair of pointers, the handle and the connection it returns to, which move together
 * and end in one shared release path. Binding and stepping report failure when there is no handle.
 * Column reads describe the current row, so they belong after a step that gave Row and before the
 * next one.
 */
#include "platform/db/SqliteStatement.h"

#include <utility>

#include <sqlite3.h>

#include "platform/db/SqliteConnection.h"

namespace lumesca {

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), cache_(std::exchange(other.cache_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The statement held so far must go first, since overwriting its handle would leak it. The
        // self-check above keeps a self-move from giving up the very statement it should keep.
        release();
        handle_ = std::exchange(other.handle_, nullptr);
        cache_ = std::exchange(other.cache_, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    release();
}

void SqliteStatement::release() {
    if (handle_ == nullptr) {
        return;
    }
    if (cache_ != nullptr) {
        // The connection is held by plain pointer, so it must still exist when a cached statement
        // ends.
        cache_->recycle(handle_);
    } else {
        sqlite3_finalize(handle_);
    }
    // Clearing both makes a repeated call do nothing.
    handle_ = nullptr;
    cache_ = nullptr;
}

bool SqliteStatement::bindText(int index, std::string_view text) {
    // SQLite takes a null pointer for NULL, so an empty text needs a pointer of its own.
    const char* characters = text.data() != nullptr ? text.data() : "";
    // The length is passed explicitly, so the view needs no terminating zero.
    return handle_ != nullptr && sqlite3_bind_text64(handle_, index, characters, text.size(), SQLITE_STATIC,
                                                     SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteStatement::bindInteger(int index, std::int64_t value) {
    return handle_ != nullptr && sqlite3_bind_int64(handle_, index, value) == SQLITE_OK;
}

bool SqliteStatement::bindNull(int index) {
    return handle_ != nullptr && sqlite3_bind_null(handle_, index) == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::step() {
    if (handle_ == nullptr) {
        return Step::Failed;
    }
    switch (sqlite3_step(handle_)) {
        case SQLITE_ROW:
            return Step::Row;
        case SQLITE_DONE:
            return Step::Done;
        // A busy database, a broken constraint and other errors all arrive here as the same
        // Failed.
        default:
            return Step::Failed;
    }
}

bool SqliteStatement::run() {
    Step result = step();
    // Rows are stepped over and dropped, so a statement that does produce some still runs to its
    // end.
    while (result == Step::Row) {
        result = step();
    }
    return result == Step::Done;
}

std::string SqliteStatement::text(int column) const {
    // This call has to precede the byte count: it may convert the value to text, and the count
    // then describes the converted form. The integer 42 reads as "42" with 2 bytes.
    const auto* characters = reinterpret_cast<const char*>(sqlite3_column_text(handle_, column));
    if (characters == nullptr) {
        return {};
    }
    return std::string(characters, static_cast<std::size_t>(sqlite3_column_bytes(handle_, column)));
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(handle_, column);
}

bool SqliteStatement::isNull(int column) const {
    // Ask this before reading the column as another type, because SQLite leaves the reported type
    // undefined after a conversion.
    return sqlite3_column_type(handle_, column) == SQLITE_NULL;
}

bool SqliteStatement::bindBlob(int index, std::span<const std::uint8_t> bytes) {
    // As with texts, an empty blob needs a pointer of its own to stay apart from NULL.
    static constexpr std::uint8_t kEmpty = 0;
    const void* data = bytes.data() != nullptr ? static_cast<const void*>(bytes.data()) : &kEmpty;
    return handle_ != nullptr && sqlite3_bind_blob64(handle_, index, data, bytes.size(), SQLITE_STATIC) == SQLITE_OK;
}

std::span<const std::uint8_t> SqliteStatement::blob(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(handle_, column));
    // SQLite also gives a null pointer for a blob of length zero, so only isNull() tells that
    // apart from NULL.
    if (bytes == nullptr) {
        return {};
    }
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(handle_, column))};
}

}  // namespace lumesca
