/*
 * Runs SQLite's own integrity check on one database file, or on the database files met in a folder
 * tree. The folder walk picks files by their first 16 bytes, hands each to the single-file check
 * and joins the non-empty answers, one entry per file. Each check opens its own connection and
 * closes it before returning.
 */
#include "support/DatabaseIntegrity.h"

#include <sqlite3.h>

#include <fstream>
#include <string_view>

namespace lumesca::test {
namespace {

bool databaseIntegrityIsSqliteFile(const std::filesystem::path& file) {
    // The explicit length keeps the NUL that ends the header; a string_view made from the literal
    // alone would stop at 15 characters.
    constexpr std::string_view kHeader{"SQLite format 3\0", 16};
    std::string start(kHeader.size(), '\0');
    std::ifstream(file, std::ios::binary).read(start.data(), static_cast<std::streamsize>(start.size()));
    return start == kHeader;
}

}  // namespace

std::string sqliteIntegrityProblems(const std::filesystem::path& file) {
    sqlite3* database = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is reported instead of being created empty.
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close; a failed open
        // can still leave a handle to release.
        const std::string why = database ? sqlite3_errmsg(database) : "out of memory";
        sqlite3_close(database);
        return file.filename().string() + " does not open: " + why;
    }
    std::string answer;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            answer += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
    } else {
        answer = sqlite3_errmsg(database);
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return answer == "ok" ? "" : file.filename().string() + ": " + answer;
}

std::string sqliteIntegrityProblemsUnder(const std::filesystem::path& folder) {
    std::string problems;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (entry->is_regular_file(error) && databaseIntegrityIsSqliteFile(entry->path())) {
            if (auto found = sqliteIntegrityProblems(entry->path()); !found.empty()) {
                problems += std::filesystem::relative(entry->path(), folder).string() + ": " + found + "\n";
            }
        }
    }
    return problems;
}

}  // namespace lumesca::test
