#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

// The items of a comma-separated list ("31,32"), empty items left out.
std::vector<std::string> schoolListItems(std::string_view list);

// One host's tables in the school's file: how to create them and the rows a fresh school starts with.
struct SchoolTableSet {
    std::string_view what;  // names the host in a failure: "the class feed"
    // The first holds reference rows that nothing a user does empties, so it says whether the set was seeded.
    std::vector<std::string_view> tables;
    std::string_view schema;                  // CREATE TABLE IF NOT EXISTS statements
    bool (*seed)(SqliteConnection&) = nullptr;  // fills the tables, just created empty
};

// Creates each set's missing tables and seeds a set whose first table is empty. `afresh` seeds every set, and so
// does a first set that was seeded (the others' rows hang on its people); a set being seeded is dropped and
// created anew first, so a school an older stack kept takes this stack's shape. The caller holds the
// transaction. False, with `error` naming the set, when a statement fails.
bool prepareSchoolTables(SqliteConnection& connection, const std::vector<SchoolTableSet>& sets, bool afresh,
                         std::string& error);

}  // namespace lumesca::localstack
