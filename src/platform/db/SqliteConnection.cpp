#include "platform/db/SqliteConnection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

#include <sqlite3.h>

#include <spdlog/spdlog.h>

namespace lumesca {
namespace {

constexpr mode_t kSqliteOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kSqliteOthersBits = S_IRWXG | S_IRWXO;
// The files SQLite keeps beside a database while it writes; it gives them the database file's mode.
constexpr std::array<const char*, 3> kSqliteCompanionSuffixes{"-journal", "-wal", "-shm"};

// Takes the group's and others' permissions off an existing file; false when that fails.
bool sqliteTightenExisting(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISREG(status.st_mode) || (status.st_mode & kSqliteOthersBits) == 0) {
        return true;  // what is no file SQLite refuses by itself
    }
    spdlog::warn("{} was readable by other users of the machine; it is now its owner's only", path.string());
    return ::chmod(path.c_str(), status.st_mode & ~kSqliteOthersBits & 07777) == 0;
}

// A database holds each account's password digest (the credential the login sends), children and
// contacts: it is created owner-only whatever the process umask, and an existing file (or a journal left
// by a crash) that others may read is closed to them before SQLite opens it.
bool sqliteKeepToOwner(const std::filesystem::path& path, std::string& error) {
    const int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kSqliteOwnerOnly);
    if (created >= 0) {
        ::close(created);
    } else if (errno != EEXIST) {
        error = "cannot create " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    bool tightened = sqliteTightenExisting(path);
    for (const char* suffix : kSqliteCompanionSuffixes) {
        tightened = sqliteTightenExisting(path.string() + suffix) && tightened;
    }
    if (!tightened) {
        error = "cannot keep " + path.string() + " to its owner: " + std::strerror(errno);
    }
    return tightened;
}

}  // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::filesystem::path& path,
                                                         std::string& error) {
    if (!sqliteKeepToOwner(path, error)) {
        return nullptr;
    }
    sqlite3* handle = nullptr;
    // Without SQLite's own lock around every call: a connection's owner already serialises all use of it
    // (its statement cache is not safe for concurrent use either), and a list read of thousands of rows
    // would otherwise take and give back that lock for each column of each row.
    const int result = sqlite3_open_v2(
        path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        error = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
        sqlite3_close_v2(handle);
        return nullptr;
    }
    return std::make_unique<SqliteConnection>(OpenKey(), handle);
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, statement] : idle_) {
        sqlite3_finalize(statement);
    }
    idle_.clear();
    sqlite3_close_v2(handle_);
}

bool SqliteConnection::execute(std::string_view sql) {
    // sqlite3_exec wants a terminated text.
    const std::string text(sql);
    return sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteStatement SqliteConnection::prepare(std::string_view sql) {
    if (const auto idle = idle_.find(sql); idle != idle_.end()) {
        sqlite3_stmt* statement = idle->second;
        idle_.erase(idle);
        return SqliteStatement(statement, this);
    }
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(handle_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK ||
        statement == nullptr) {
        sqlite3_finalize(statement);
        return {};
    }
    return SqliteStatement(statement, this);
}

void SqliteConnection::recycle(sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    const char* sql = sqlite3_sql(statement);
    if (sql == nullptr || !idle_.try_emplace(sql, statement).second) {
        sqlite3_finalize(statement);
    }
}

bool SqliteConnection::stepRows(SqliteStatement& statement,
                                const std::function<bool(const SqliteStatement&)>& onRow) {
    for (;;) {
        switch (statement.step()) {
            case SqliteStatement::Step::Row:
                if (!onRow(statement)) {
                    return true;
                }
                break;
            case SqliteStatement::Step::Done:
                return true;
            case SqliteStatement::Step::Failed:
                return false;
        }
    }
}

std::string SqliteConnection::lastError() const {
    return sqlite3_errmsg(handle_);
}

std::vector<std::string> SqliteConnection::columnsOfTable(std::string_view table) {
    std::vector<std::string> columns;
    // The table name is a value here: the table-valued form of the pragma takes it bound.
    query(
        "SELECT name FROM pragma_table_info(?)",
        [&columns](const SqliteStatement& row) {
            columns.push_back(row.text(0));
            return true;
        },
        table);
    return columns;
}

int SqliteConnection::lastErrorCode() const {
    return sqlite3_errcode(handle_) & 0xff;
}

}  // namespace lumesca
