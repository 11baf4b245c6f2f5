#pragma once

#include <vector>

#include "SchoolTables.h"
#include "StackTable.h"

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

class SchoolStore;

// Each user's bag in the course shop: the courses in the cart, those bought, and the notes taken on them.

// Its tables and seeded rows.
SchoolTableSet schoolBagTables();

// Answers the cart, the bought courses and the notes, grouped by subject, and takes courses out of the cart.
std::vector<StackRow> schoolBagRows();

}  // namespace lumesca::localstack
