#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

// The id SQLite gave the last row this connection inserted.
std::optional<std::int64_t> schoolLastInsertedId(SqliteConnection& connection);

// Drops a host's tables and creates them anew from its schema, empty: a reseed so also brings the tables of a
// school an older stack kept up to the schema of this one. Whether it could; the caller holds the
// transaction.
bool rebuildSchoolTables(SqliteConnection& connection, std::initializer_list<std::string_view> tables,
                         std::string_view schema);

}  // namespace lumesca::localstack
