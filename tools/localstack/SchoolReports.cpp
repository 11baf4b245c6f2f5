/*
 * Keeps client requests as JSON rows and answers two small questions, the newest build and a
 * user's experience points. A report travels from its row in schoolReportRows through reportKept
 * to keepSchoolRequest, which writes it in one store transaction; latestKeptRequest reads the
 * newest one back by user and name. The experience table is filled from the accounts table, so the
 * school's people must be seeded before it.
 */
#include "SchoolReports.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "SchoolReplies.h"
#include "SchoolRows.h"
#include "SchoolTables.h"
#include "SchoolStore.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerCall;
using test::ServerReply;

// AUTOINCREMENT never hands out an id twice, so the highest id is the latest report even after
// rows are deleted. received_at only counts whole seconds and could not settle that order.
constexpr std::string_view kReportsSchema = R"sql(
CREATE TABLE IF NOT EXISTS experience(user_id TEXT PRIMARY KEY, points INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS reports(id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL,
    command TEXT NOT NULL, fields TEXT NOT NULL, received_at TEXT NOT NULL);
)sql";

constexpr std::int64_t kReportsSeedTeacherPoints = 120;

// The report's own fields, without the envelope every command carries.
std::string reportFieldsOf(const ServerCall& call) {
    // Starting from an object makes a call with no fields of its own store "{}" instead of "null",
    // which latestKeptRequest would turn away.
    json fields = json::object();
    for (const auto& [name, value] : call.fields) {
        if (name != "commandtype" && name != "extend" && name != "origin" && name != "sig") {
            fields[name] = value;
        }
    }
    // With the replace handler, bytes that are not valid UTF-8 become the replacement character;
    // the default handler would throw out of the request.
    return fields.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The report is filed under the command the call carries, and a store that cannot write it answers
// HTTP 500, not a refusal.
ServerReply reportKept(SchoolStore& store, const std::string& userId, const ServerCall& call) {
    return keepSchoolRequest(store, userId, call.command, call) ? schoolDone() : ServerReply::httpError(500);
}

// "clientinfo" is "JS,<build>,i01": the build the client runs is the newest there is.
ServerReply reportVersion(const ServerCall& call) {
    const auto info = call.field("clientinfo").value_or("");
    const auto first = info.find(',');
    const auto second = first == std::string::npos ? std::string::npos : info.find(',', first + 1);
    if (second == std::string::npos) {
        return schoolRefusal("参数错误");
    }
    // "JS,42,i01" has its commas at 2 and 5, so this takes two characters from position 3: "42".
    const auto build = info.substr(first + 1, second - first - 1);
    return ServerReply::encrypted(
        {{"result", "1"},
         {"data",
          {{"versionCode", build}, {"version", build}, {"update", "0"}, {"forceUpdate", "0"}, {"url", ""}}}});
}

// A teacher's experience points: the side menu's badge shows them.
ServerReply reportExperience(const SchoolStore& store, const std::string& userId) {
    // The unary plus turns the lambda into a plain function pointer, the same form as the row
    // readers in SchoolStore.cpp.
    const auto points = store.firstOf(
        "SELECT points FROM experience WHERE user_id = ?",
        +[](const SqliteStatement& row) { return row.integer(0); }, userId);
    // Only accounts of type "1" are seeded with points, so a parent, or the account that is both
    // teacher and parent, has no row and reads "0".
    return ServerReply::encrypted({{"ret", "0"}, {"desc", std::to_string(points.value_or(0))}});
}

bool seedSchoolReports(SqliteConnection& connection) {
    // Each teacher starts with the seeded experience; the accounts are seeded first.
    return connection.run("INSERT INTO experience(user_id, points) SELECT user_id, ? FROM accounts WHERE user_type = '1'",
                          kReportsSeedTeacherPoints);
}

}  // namespace

bool keepSchoolRequest(SchoolStore& store, const std::string& userId, std::string_view name,
                       const ServerCall& call) {
    // The name needs its own column because reportFieldsOf leaves "commandtype" out of the JSON.
    return store.transaction([&](SqliteConnection& connection) {
        return connection.run("INSERT INTO reports(user_id, command, fields, received_at) VALUES(?, ?, ?, ?)",
                              userId, std::string(name), reportFieldsOf(call), schoolNow());
    });
}

std::optional<nlohmann::json> latestKeptRequest(const SchoolStore& store, const std::string& userId,
                                                std::string_view name) {
    const auto fields = store.firstOf(
        "SELECT fields FROM reports WHERE user_id = ? AND command = ? ORDER BY id DESC LIMIT 1",
        +[](const SqliteStatement& row) { return row.text(0); }, userId, std::string(name));
    if (!fields) {
        return std::nullopt;
    }
    // Parsing without exceptions yields a discarded value for unreadable text, which is no object,
    // so the caller sees it as if nothing had been kept.
    auto parsed = json::parse(*fields, nullptr, false);
    return parsed.is_object() ? std::optional<json>(std::move(parsed)) : std::nullopt;
}

SchoolTableSet schoolReportTables() {
    return {"the reports", {"experience", "reports"}, kReportsSchema, seedSchoolReports};
}

std::vector<StackRow> schoolReportRows() {
    return {
        {.name = "push_login",
         .reply = [](const StackRequest& r) { return reportKept(r.school.store, r.userId, r.call); }},
        {.name = "statisticsData",
         .reply = [](const StackRequest& r) { return reportKept(r.school.store, r.userId, r.call); }},
        {.name = "/Tarnwell/api/experience/getExp",
         .reply = [](const StackRequest& r) { return reportExperience(r.school.store, r.userId); },
         .reads = {"/desc"}},
        {.name = "uploadversion", .reply = [](const StackRequest& r) { return reportVersion(r.call); }},
    };
}

}  // namespace lumesca::localstack
