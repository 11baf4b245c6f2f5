/*
 * Answers a paged title search and a user's remaining downloads from two SQLite tables. Both
 * handlers only read, and both wrap their result in a plain JSON body with `status` and `ret`. The
 * search is open without a session and checks the form of the request's token instead, while the
 * downloads are looked up by the request's user id. Seeding takes its users from the `accounts`
 * table, so the accounts must be filled before this table set is seeded.
 */
#include "SchoolLibrary.h"

#include <array>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "SchoolReplies.h"
#include "SchoolRows.h"
#include "SchoolTables.h"
#include "SchoolStore.h"
#include "foundation/DatabaseStatements.h"
#include "platform/db/SqliteConnection.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerCall;
using test::ServerReply;

constexpr std::string_view kLibrarySchema = R"sql(
CREATE TABLE IF NOT EXISTS documents(id TEXT PRIMARY KEY, title TEXT NOT NULL, type TEXT NOT NULL,
    size TEXT NOT NULL, is_sale TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS document_quotas(user_id TEXT PRIMARY KEY, rest INTEGER NOT NULL);
)sql";

constexpr const char* kLibrarySearchPath = "/Tarnwell/api/terminalClient/wenku/search";
constexpr const char* kLibraryRestTimesPath = "/Tarnwell/api/terminalClient/wenku/gethasdownloadtimes";
constexpr std::int64_t kLibraryPageSize = 10;
constexpr std::int64_t kLibrarySeedQuota = 5;
constexpr int kLibraryBadRequest = 1;

struct SeedDocument {
    std::string_view id;
    std::string_view title;
    std::string_view type;
    std::string_view size;
};

constexpr std::array kLibrarySeedDocuments{
    SeedDocument{"d201", "一年级语文上册教案", "doc", "245760"},
    SeedDocument{"d202", "一年级数学口算题卡", "pdf", "512000"},
    SeedDocument{"d203", "二年级英语单词表", "xls", "40960"},
    SeedDocument{"d204", "小学生必背古诗75首", "pdf", "1048576"},
    SeedDocument{"d205", "家长会发言稿", "doc", "30720"},
};

// `body` must be a JSON object, since two keys are added to it. Success puts 0 in both
// `status.code` and `ret`; `libraryRefusal` keeps the same shape with 1 in both.
ServerReply libraryReply(json body) {
    body["status"] = {{"code", 0}, {"msg", "ok"}};
    body["ret"] = 0;
    return ServerReply::plain(std::move(body));
}

ServerReply libraryRefusal(const std::string& message) {
    return ServerReply::plain(
        {{"status", {{"code", kLibraryBadRequest}, {"msg", message}}}, {"ret", kLibraryBadRequest}});
}

// The library's token: an MD5 digest in lower case, "|", and the second it was made.
bool libraryTokenWellFormed(const std::optional<std::string>& token) {
    // Static, so the pattern is compiled once. The whole text must match, so extra characters
    // before or after the two parts fail, and so does a missing token.
    static const std::regex shape("[0-9a-f]{32}\\|[0-9]{1,12}");
    return token && std::regex_match(*token, shape);
}

json libraryDocumentOf(const SqliteStatement& row) {
    return {{"doc_id", row.text(0)}, {"title", row.text(1)},   {"type", row.text(2)},
            {"size", row.text(3)},   {"is_sale", row.text(4)}, {"doc_ticket", ""}};
}

std::int64_t libraryIntegerOf(const SqliteStatement& row) {
    return row.integer(0);
}

// A page of the documents whose title holds the word; pages count from 0.
ServerReply librarySearch(const SchoolStore& store, const ServerCall& call) {
    if (!libraryTokenWellFormed(call.field("token"))) {
        return libraryRefusal("token error");
    }
    // A missing or unreadable `pn` means page 0; only a negative number is refused.
    const auto page = database::messageIdOfText(call.field("pn").value_or("0")).value_or(0);
    if (page < 0) {
        return libraryRefusal("pn error");
    }
    // Page 2 skips 2 * 10 = 20 rows and returns at most 10; a page past the end gives an empty
    // `docinfo`. Ordering by id keeps a row from moving between pages. The ESCAPE character has to
    // agree with the one `containsPattern` writes.
    const auto documents = store.rowsOf(
        "SELECT id, title, type, size, is_sale FROM documents WHERE title LIKE ? "
        "ESCAPE '\\' ORDER BY id LIMIT ? OFFSET ?",
        libraryDocumentOf, database::containsPattern(call.field("word").value_or("")), kLibraryPageSize,
        page * kLibraryPageSize);
    return libraryReply({{"data", {{"docinfo", documents}, {"pn", page}}}});
}

ServerReply libraryRestTimes(const SchoolStore& store, const std::string& userId) {
    // A user without a quota row, such as one whose account came after seeding, is told 0 rather
    // than refused.
    const auto rest =
        store.firstOf("SELECT rest FROM document_quotas WHERE user_id = ?", libraryIntegerOf, userId);
    return libraryReply({{"resttimes", rest.value_or(0)}});
}

bool seedSchoolLibrary(SqliteConnection& connection) {
    for (const auto& document : kLibrarySeedDocuments) {
        if (!connection.run("INSERT INTO documents(id, title, type, size, is_sale) VALUES(?, ?, ?, ?, '0')",
                            document.id, document.title, document.type, document.size)) {
            return false;
        }
    }
    // One statement writes a row for each account present at this moment: three accounts give
    // three rows with 5 downloads each. With no accounts it writes nothing and still succeeds.
    return connection.run("INSERT INTO document_quotas(user_id, rest) SELECT user_id, ? FROM accounts",
                          kLibrarySeedQuota);
}

}  // namespace

SchoolTableSet schoolLibraryTables() {
    return {"the document library", {"documents", "document_quotas"}, kLibrarySchema, seedSchoolLibrary};
}

std::vector<StackRow> schoolLibraryRows() {
    // `reads` points at the content of each reply as the handlers build it, so renaming a key
    // there means changing its pointer here.
    return {
        {.name = kLibrarySearchPath,
         .reply = [](const StackRequest& r) { return librarySearch(r.school.store, r.call); },
         .session = StackRow::Session::None,
         .reads = {"/data/docinfo"}},
        {.name = kLibraryRestTimesPath,
         .reply = [](const StackRequest& r) { return libraryRestTimes(r.school.store, r.userId); },
         .reads = {"/resttimes"}},
    };
}

}  // namespace lumesca::localstack
