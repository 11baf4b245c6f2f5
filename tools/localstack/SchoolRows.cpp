/*
 * Asks SQLite for the rowid of the connection's last insert, which SchoolStore::addMessage reads
 * before releasing its savepoint.
 */
#include "SchoolRows.h"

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

}  // namespace lumesca::localstack
