#include "SchoolTables.h"

#include <fmt/format.h>

#include "SchoolStore.h"
#include "platform/db/SqliteConnection.h"

namespace lumesca::localstack {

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

bool prepareSchoolTables(SchoolStore& store, std::string_view schema, std::string_view probeTable,
                         const std::function<bool(SqliteConnection&)>& seed, std::string_view what,
                         std::string& error) {
    const bool reseed = store.wasSeeded();
    const bool done = store.transaction([&](SqliteConnection& connection) {
        if (!connection.execute(schema)) {
            return false;
        }
        bool empty = true;
        connection.query(fmt::format("SELECT 1 FROM {} LIMIT 1", probeTable), [&empty](const SqliteStatement&) {
            empty = false;
            return false;
        });
        return !(reseed || empty) || seed(connection);
    });
    if (!done) {
        store.reading([&](SqliteConnection& connection) {
            error = fmt::format("cannot seed {}: {}", what, connection.lastError());
        });
    }
    return done;
}

}  // namespace lumesca::localstack
