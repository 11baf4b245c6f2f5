#pragma once

#include "support/LoopbackApiServer.h"

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

class SchoolStore;

// What a logged-in client reports about itself at start and as it is used: the push channel it bound, the
// pages and apps it opened, and the build it runs, which is the newest the stack knows of.

// Creates the table when it is missing. Whether it could.
bool createSchoolReportTables(SqliteConnection& connection);
// Forgets every report, as a newly seeded school has none; the caller holds the transaction.
bool seedSchoolReports(SqliteConnection& connection);

// Keeps "push_login" and "statisticsData" reports, and answers "uploadversion" with no newer build.
void serveSchoolReports(test::LoopbackApiServer& gateway, SchoolStore& store);

}  // namespace lumesca::localstack
