/*
 * Brings the tables of the hosts that share the school's SQLite file to a usable state.
 * prepareSchoolTables() walks the sets in order, creates what is missing, tests a set's first
 * table for rows and has the set rebuilt when it needs seeding. The order matters, because seeding
 * the first set forces the same on the sets after it.
 */
#include "SchoolTables.h"

#include <fmt/format.h>

#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"

namespace lumesca::localstack {
namespace {

// Whether the table has no rows; a table that cannot be read counts as filled, so nothing is overwritten.
bool schoolTablesEmpty(SqliteConnection& connection, std::string_view table) {
    bool empty = false;
    connection.query(fmt::format("SELECT NOT EXISTS (SELECT 1 FROM {})", table), [&empty](const SqliteStatement& row) {
        empty = row.integer(0) != 0;
        return false;
    });
    return empty;
}

bool schoolTablesRebuildAndSeed(SqliteConnection& connection, const SchoolTableSet& set) {
    for (const auto table : set.tables) {
        if (!connection.execute(fmt::format("DROP TABLE IF EXISTS {}", table))) {
            return false;
        }
    }
    return connection.execute(set.schema) && set.seed(connection);
}

}  // namespace

// "31,,32," gives "31" and "32": the empty item between the commas fails `end > start`, and after
// the last comma `start` is 7, the list's size, which ends the loop.
std::vector<std::string> schoolListItems(std::string_view list) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < list.size()) {
        const auto end = std::min(list.find(',', start), list.size());
        if (end > start) {
            items.emplace_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return items;
}

bool prepareSchoolTables(SqliteConnection& connection, const std::vector<SchoolTableSet>& sets, bool afresh,
                         std::string& error) {
    // Lets the first set alone turn `afresh` on; a later set found empty is seeded without
    // touching its neighbours.
    bool first = true;
    for (const auto& set : sets) {
        if (!afresh && !connection.execute(set.schema)) {
            error = fmt::format("cannot create the tables of {}: {}", set.what, connection.lastError());
            return false;
        }
        const bool seed = afresh || schoolTablesEmpty(connection, set.tables.front());
        if (seed && !schoolTablesRebuildAndSeed(connection, set)) {
            error = fmt::format("cannot seed {}: {}", set.what, connection.lastError());
            return false;
        }
        afresh = afresh || (first && seed);
        first = false;
    }
    return true;
}

}  // namespace lumesca::localstack
