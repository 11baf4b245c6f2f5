#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SchoolTables.h"
#include "StackKept.h"

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

class SchoolStore;

// Its tables, each kept list seeded with the entries of its seed.
SchoolTableSet schoolKeptListTables();

// Seeds the kept lists a school file has not seen yet (a stack newer than the file); whether every entry went
// in. The caller holds the transaction.
bool seedNewKeptLists(SqliteConnection& connection);

// The kept lists' entries in the school's file: each an entry's JSON with the list it is in, its id and what
// it belongs to. Entries added later come first, latest first; then the seeded ones, in the seed's order.
class SchoolKeptLists {
  public:
    explicit SchoolKeptLists(SchoolStore& store) : store_(store) {}

    // The list's entries that belong to `scope` or to all.
    std::vector<nlohmann::json> entries(std::string_view list, const std::string& scope) const;
    std::optional<nlohmann::json> entry(std::string_view list, const std::string& id) const;

    // Keeps `entry` with a new id under each of the list's id keys, belonging to each item of `scope` (a
    // comma-separated list; empty: to all). The new id; nothing when it could not be stored.
    std::optional<std::string> add(const StackKeptList& list, const std::string& scope, nlohmann::json entry);
    // Sets `fields` on the entry and counts `counter` up by one when it names a field; false when the entry
    // is not there or could not be stored.
    bool edit(std::string_view list, const std::string& id, const nlohmann::json& fields,
              std::string_view counter);
    // Takes the entries out of every list; what is not there is gone already. Whether it was stored.
    bool remove(const std::vector<std::string>& lists, const std::vector<std::string>& ids);

  private:
    SchoolStore& store_;
};

}  // namespace lumesca::localstack
