#pragma once

#include <vector>

#include "SchoolTables.h"
#include "StackTable.h"

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

class SchoolStore;

// The document library on the gateway's host: its documents and each user's downloads left. Its replies are
// plain JSON, and its requests carry the library's own token rather than the gateway's signature.

// Its tables and seeded rows.
SchoolTableSet schoolLibraryTables();

// Answers the library's search and the downloads left.
std::vector<StackRow> schoolLibraryRows();

}  // namespace lumesca::localstack
