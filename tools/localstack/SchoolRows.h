#pragma once

#include <cstdint>
#include <optional>

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

// The id SQLite gave the last row this connection inserted.
std::optional<std::int64_t> schoolLastInsertedId(SqliteConnection& connection);

}  // namespace lumesca::localstack
