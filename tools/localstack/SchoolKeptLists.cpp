/*
 * Keeps lists of JSON entries in two SQLite tables, one row per entry, and hands them back
 * filtered by the scope each belongs to. Seeding comes first: a list not yet named in `kept_lists`
 * gets its seed entries inserted and then its name, so a later pass skips it. Adding, editing and
 * removing then go through the store, each call in one transaction. An entry's JSON is stored
 * whole as text; the list, id and seeded columns beside it let SQL select and order rows without
 * reading that JSON.
 */
#include "SchoolKeptLists.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>

#include "SchoolRows.h"
#include "SchoolStore.h"
#include "StackRows.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;

// `kept_lists` names every list seeded, so a list a newer stack brings is seeded into an older file.
constexpr std::string_view kKeptListSchema = R"sql(
CREATE TABLE IF NOT EXISTS kept_lists(name TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS kept_entries(seq INTEGER PRIMARY KEY AUTOINCREMENT, list TEXT NOT NULL,
    entry_id TEXT NOT NULL, scope TEXT NOT NULL, seeded INTEGER NOT NULL, fields TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS kept_entries_by_list ON kept_entries(list, entry_id);
)sql";

// Added ids start above every seeded one, so an added entry never takes a seeded entry's id.
constexpr std::int64_t kKeptListFirstAddedId = 10000;

// A string gives its bare characters, null gives an empty text and anything else its JSON form, so
// the ids 12 and "12" both become the text 12.
std::string keptListText(const json& value) {
    return value.is_string() ? value.get<std::string>() : value.is_null() ? std::string() : value.dump();
}

// Writes the entry on one line. Invalid UTF-8 becomes the replacement character, where the default
// handler would throw in the middle of a transaction.
std::string keptListDump(const json& entry) {
    return entry.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Returns false before writing anything when the seed is not JSON or holds no array at `seedAt`. A
// failed insert returns false with earlier rows already inserted, which is why the caller must
// hold a transaction.
bool keptListSeed(SqliteConnection& connection, const StackKeptList& list) {
    const json seed = json::parse(list.seed, nullptr, false);
    const json::json_pointer at{std::string(list.seedAt)};
    if (seed.is_discarded() || !seed.contains(at) || !seed.at(at).is_array()) {
        return false;
    }
    // The order of insertion becomes `seq`, from which `entries` restores the seed's order. Seeded
    // rows get an empty scope, so they belong to all. The list needs at least one id key, as the
    // first one supplies `entry_id`.
    for (const json& entry : seed.at(at)) {
        const std::string id = keptListText(entry.value(std::string(list.idKeys.front()), json()));
        if (!connection.run(
                "INSERT INTO kept_entries(list, entry_id, scope, seeded, fields) VALUES(?, ?, '', 1, ?)",
                std::string(list.name), id, keptListDump(entry))) {
            return false;
        }
    }
    // Written after the entries, and for an empty seed too. Because the name stays when entries
    // are removed, a removed seeded entry does not come back on the next pass.
    return connection.run("INSERT INTO kept_lists(name) VALUES(?)", std::string(list.name));
}

bool keptListSeeded(SqliteConnection& connection, std::string_view name) {
    bool seeded = false;
    connection.query(
        "SELECT 1 FROM kept_lists WHERE name = ?",
        [&seeded](const SqliteStatement&) {
            seeded = true;
            return false;
        },
        std::string(name));
    return seeded;
}

// An entry with an empty scope belongs to all. Otherwise `scope` must equal one whole item: an
// entry kept for "11,12" is shown for "12" but not for "1", and an empty `scope` sees only the
// entries that belong to all.
bool keptListBelongs(const std::string& entryScope, const std::string& scope) {
    if (entryScope.empty()) {
        return true;
    }
    const auto items = schoolListItems(entryScope);
    return !scope.empty() && std::ranges::find(items, scope) != items.end();
}

// `fields` is a discarded value when the stored text is not JSON, so readers test `is_object()`
// before using it.
struct KeptListRow {
    std::string scope;
    json fields;
};

KeptListRow keptListRowOf(const SqliteStatement& row) {
    return {row.text(0), json::parse(row.text(1), nullptr, false)};
}

}  // namespace

bool seedNewKeptLists(SqliteConnection& connection) {
    for (const StackKeptList& list : everyKeptList()) {
        if (!keptListSeeded(connection, list.name) && !keptListSeed(connection, list)) {
            return false;
        }
    }
    return true;
}

// The same function seeds a new file and tops up an older one, because it asks about each list by
// name instead of assuming empty tables.
SchoolTableSet schoolKeptListTables() {
    return {"the kept lists", {"kept_lists", "kept_entries"}, kKeptListSchema, seedNewKeptLists};
}

std::vector<json> SchoolKeptLists::entries(std::string_view list, const std::string& scope) const {
    std::vector<json> entries;
    // Added rows have `seeded` 0 and so sort first, and their negated `seq` puts the latest on
    // top. With seeded rows 1 and 2 and added rows 3 and 4, the order is 4, 3, 1, 2.
    for (auto& row : store_.rowsOf("SELECT scope, fields FROM kept_entries WHERE list = ? "
                                   "ORDER BY seeded, CASE WHEN seeded = 1 THEN seq ELSE -seq END",
                                   keptListRowOf, std::string(list))) {
        // The scope is matched here rather than in SQL because its column can hold several items
        // in one text.
        if (row.fields.is_object() && keptListBelongs(row.scope, scope)) {
            entries.push_back(std::move(row.fields));
        }
    }
    return entries;
}

// Finds the entry by id alone, whatever its scope. A missing row and a row whose JSON is not an
// object both give nothing.
std::optional<json> SchoolKeptLists::entry(std::string_view list, const std::string& id) const {
    auto row = store_.firstOf("SELECT scope, fields FROM kept_entries WHERE list = ? AND entry_id = ?",
                              keptListRowOf, std::string(list), id);
    return row && row->fields.is_object() ? std::optional<json>(std::move(row->fields)) : std::nullopt;
}

// The id is derived from the row's `seq`, which exists only after an insert. So a placeholder row
// goes in first and is filled in by the update, both within one transaction.
std::optional<std::string> SchoolKeptLists::add(const StackKeptList& list, const std::string& scope,
                                                json entry) {
    std::optional<std::string> id;
    const bool kept = store_.transaction([&](SqliteConnection& connection) {
        if (!connection.run(
                "INSERT INTO kept_entries(list, entry_id, scope, seeded, fields) VALUES(?, '', ?, 0, '{}')",
                std::string(list.name), scope)) {
            return false;
        }
        const auto seq = schoolLastInsertedId(connection);
        if (!seq) {
            return false;
        }
        // A `seq` of 7 gives the id "10007". AUTOINCREMENT does not hand out a removed row's `seq`
        // again, so its id is not reused either.
        id = std::to_string(kKeptListFirstAddedId + *seq);
        for (const auto key : list.idKeys) {
            entry[std::string(key)] = *id;
        }
        return connection.run("UPDATE kept_entries SET entry_id = ?, fields = ? WHERE seq = ?", *id,
                              keptListDump(entry), *seq);
    });
    // `id` is already set when the final update fails, so the transaction's result decides whether
    // it is returned.
    return kept ? id : std::nullopt;
}

bool SchoolKeptLists::edit(std::string_view list, const std::string& id, const json& fields,
                           std::string_view counter) {
    return store_.transaction([&](SqliteConnection& connection) {
        std::optional<std::pair<std::int64_t, json>> found;
        connection.query(
            "SELECT seq, fields FROM kept_entries WHERE list = ? AND entry_id = ?",
            [&found](const SqliteStatement& row) {
                found.emplace(row.integer(0), json::parse(row.text(1), nullptr, false));
                return false;
            },
            std::string(list), id);
        if (!found || !found->second.is_object()) {
            return false;
        }
        json& entry = found->second;
        // Replaces or adds top-level keys and leaves the others alone; a nested object is replaced
        // whole. The counter is read after this, so a value for it in `fields` is the one counted
        // up.
        entry.update(fields);
        if (!counter.empty()) {
            const std::string key(counter);
            // The count is kept as text but read from either form: 4 or "4" becomes "5". A
            // missing, null or non-numeric value counts as 0 and becomes "1".
            const std::string now = keptListText(entry.value(key, json()));
            std::int64_t count = 0;
            const auto parsed = std::from_chars(now.data(), now.data() + now.size(), count);
            entry[key] = std::to_string((parsed.ec == std::errc() ? count : 0) + 1);
        }
        return connection.run("UPDATE kept_entries SET fields = ? WHERE seq = ?", keptListDump(entry),
                              found->first);
    });
}

bool SchoolKeptLists::remove(const std::vector<std::string>& lists, const std::vector<std::string>& ids) {
    return store_.transaction([&](SqliteConnection& connection) {
        for (const auto& list : lists) {
            for (const auto& id : ids) {
                // Each id is tried in each list. A DELETE that matches no row still succeeds, so
                // only a database failure ends the loop early.
                if (!connection.run("DELETE FROM kept_entries WHERE list = ? AND entry_id = ?", list, id)) {
                    return false;
                }
            }
        }
        return true;
    });
}

}  // namespace lumesca::localstack
