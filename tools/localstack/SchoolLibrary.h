#pragma once

#include "support/LoopbackApiServer.h"

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

class SchoolStore;

// The document library on the gateway's host: its documents and each user's downloads left. Its replies are
// plain JSON, and its requests carry the library's own token rather than the gateway's signature.

// Creates the tables when they are missing. Whether it could.
bool createSchoolLibraryTables(SqliteConnection& connection);
// Replaces their rows with the seeded ones, a quota for every seeded account; the caller holds the
// transaction and has seeded the accounts.
bool seedSchoolLibrary(SqliteConnection& connection);

// Answers the library's search and the downloads left.
void serveSchoolLibrary(test::LoopbackApiServer& gateway, SchoolStore& store);

}  // namespace lumesca::localstack
