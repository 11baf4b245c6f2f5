#include "SchoolRows.h"

#include <string>

#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"

namespace lumesca::localstack {

std::optional<std::int64_t> schoolLastInsertedId(SqliteConnection& connection) {
    std::optional<std::int64_t> id;
    connection.query("SELECT last_insert_rowid()", [&id](const SqliteStatement& row) {
        id = row.integer(0);
        return false;
    });
    return id;
}

bool rebuildSchoolTables(SqliteConnection& connection, std::initializer_list<std::string_view> tables,
                         std::string_view schema) {
    for (const auto table : tables) {
        if (!connection.execute("DROP TABLE IF EXISTS " + std::string(table))) {
            return false;
        }
    }
    return connection.execute(schema);
}

}  // namespace lumesca::localstack
