#pragma once

#include <vector>

#include "SchoolTables.h"
#include "StackTable.h"

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

class SchoolStore;

// What the school's families and teachers browse besides their messages: the app centre's apps, the rolling
// ads, the course shop's courses, the events, the featured news and the city channel's local news.

// Its tables and seeded rows.
SchoolTableSet schoolCatalogueTables();

// Answers the home tabs' rolling ads, hot apps and featured news, the app centre's list and details, the
// course shop's recommendations, the event list and the city channel's home, ads, activities and local news,
// all for a logged-in user.
std::vector<StackRow> schoolCatalogueRows();

}  // namespace lumesca::localstack
