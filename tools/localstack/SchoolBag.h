#pragma once

#include "support/LoopbackApiServer.h"

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

class SchoolStore;

// Each user's bag in the course shop: the courses in the cart, those bought, and the notes taken on them.

// Creates the tables when they are missing. Whether it could.
bool createSchoolBagTables(SqliteConnection& connection);
// Replaces their rows with the seeded ones; the caller holds the transaction.
bool seedSchoolBag(SqliteConnection& connection);

// Answers the cart, the bought courses and the notes, grouped by subject, and takes courses out of the cart.
void serveSchoolBag(test::LoopbackApiServer& gateway, SchoolStore& store);

}  // namespace lumesca::localstack
