#pragma once

#include "support/LoopbackApiServer.h"

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

class SchoolStore;

// What a logged-in client reports about itself at start and as it is used: the push channel it bound, the
// pages and apps it opened, and the build it runs, which is the newest the stack knows of; and a teacher's
// experience points, which its side menu asks for.

// Creates the table when it is missing. Whether it could.
bool createSchoolReportTables(SqliteConnection& connection);
// Forgets every report, as a newly seeded school has none, and gives each teacher the seeded experience; the
// caller holds the transaction and has seeded the accounts.
bool seedSchoolReports(SqliteConnection& connection);

// Keeps "push_login" and "statisticsData" reports, answers "uploadversion" with no newer build, and answers a
// user's experience points.
void serveSchoolReports(test::LoopbackApiServer& gateway, SchoolStore& store);

}  // namespace lumesca::localstack
