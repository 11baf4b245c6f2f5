#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

class SchoolStore;

// The items of a comma-separated list ("31,32"), empty items left out.
std::vector<std::string> schoolListItems(std::string_view list);

// Creates a host's tables in the school's file and seeds them, in one transaction, when the school was seeded
// afresh or `probeTable` is empty. False, with `error` naming `what`, when that fails; the old rows then stay.
bool prepareSchoolTables(SchoolStore& store, std::string_view schema, std::string_view probeTable,
                         const std::function<bool(SqliteConnection&)>& seed, std::string_view what,
                         std::string& error);

}  // namespace lumesca::localstack
