#pragma once

#include <vector>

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

// Its tables and seeded rows.
SchoolTableSet schoolReportTables();

// Keeps "push_login" and "statisticsData" reports, answers "uploadversion" with no newer build, and answers a
// user's experience points.
std::vector<StackRow> schoolReportRows();

}  // namespace lumesca::localstack
