#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "SchoolTables.h"
#include "StackTable.h"

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

class SchoolStore;

// What a logged-in client reports about itself at start and as it is used: the push channel it bound, the
// pages and apps it opened, and the build it runs, which is the newest the stack knows of; and a teacher's
// experience points, which its side menu asks for.

// Its tables and seeded rows: every request the client sends that no area keeps in tables of its own is kept
// in them too.
SchoolTableSet schoolReportTables();

// Keeps "push_login" and "statisticsData" reports, answers "uploadversion" with no newer build, and answers a
// user's experience points.
std::vector<StackRow> schoolReportRows();

// Keeps the fields the client sent (without the envelope every command carries) under `name` for the user;
// whether they were stored.
bool keepSchoolRequest(SchoolStore& store, const std::string& userId, std::string_view name,
                       const test::ServerCall& call);
// The fields of the user's latest request kept under `name`; nothing when none was.
std::optional<nlohmann::json> latestKeptRequest(const SchoolStore& store, const std::string& userId,
                                                std::string_view name);

}  // namespace lumesca::localstack
