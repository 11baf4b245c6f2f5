/*
 * Reads a parsed property list into table and index descriptions whose names can be put into SQL
 * text. fromPropertyList walks the two lists and hands each entry to a helper, which either
 * returns a description or adds a line to the shared list of refused entries. Bad input therefore
 * never stops the reading: what is usable is kept, and the rest is reported. Names pass through
 * isPlainIdentifier, while column declarations are taken as written.
 */
#include "foundation/SqlSchemaDescription.h"

#include <fmt/format.h>

#include "platform/os/UserDefaultsConversions.h"

namespace lumesca {
namespace {

using OrderedJson = nlohmann::ordered_json;

const OrderedJson& emptyList() {
    // Static, because listAt returns a reference that must outlive the call.
    static const OrderedJson list = OrderedJson::array();
    return list;
}

// A missing key or a value of another type reads as an empty list, so callers can loop without
// checking, and nothing is reported as refused.
const OrderedJson& listAt(const OrderedJson& root, const char* key) {
    if (!root.is_object()) {
        return emptyList();
    }
    const auto found = root.find(key);
    return (found != root.end() && found->is_array()) ? *found : emptyList();
}

std::optional<SqlTableDescription> tableOfEntry(const std::string& name, const OrderedJson& columns,
                                                std::vector<std::string>& refused) {
    if (!SqlSchemaDescription::isPlainIdentifier(name)) {
        refused.push_back(fmt::format("table {}", name));
        return std::nullopt;
    }
    SqlTableDescription table{name, {}};
    // The table is kept without columns and without a refusal; createTable_ later fails on it.
    if (!columns.is_array()) {
        return table;
    }
    for (const auto& column : columns) {
        if (!column.is_object()) {
            refused.push_back(fmt::format("a column of {} that is not a dictionary", name));
            continue;
        }
        // Ordered JSON iterates in insertion order, so columns keep the order of the description
        // even when one dictionary holds several.
        for (const auto& [columnName, declaration] : column.items()) {
            if (!SqlSchemaDescription::isPlainIdentifier(columnName) || !declaration.is_string()) {
                // Only this column is dropped, the table stays: "2nd" in table "user" is reported
                // as "column user.2nd".
                refused.push_back(fmt::format("column {}.{}", name, columnName));
                continue;
            }
            table.columns.push_back({columnName, declaration.get<std::string>()});
        }
    }
    return table;
}

// The text at `key`, or the empty text (which no identifier is) when it holds anything else.
std::string textOfIndexEntry(const OrderedJson& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<SqlIndexDescription> indexOfEntry(const OrderedJson& entry, std::vector<std::string>& refused) {
    if (!entry.is_object()) {
        refused.push_back("an index that is not a dictionary");
        return std::nullopt;
    }
    SqlIndexDescription index;
    index.name = textOfIndexEntry(entry, "name");
    index.table = textOfIndexEntry(entry, "table");
    const auto unique = entry.find("unique");
    // The end check must come first, since the iterator may not be dereferenced there. An absent
    // "unique" means a plain index; one that is not a boolean refuses the index below.
    index.unique = unique != entry.end() && unique->is_boolean() && unique->get<bool>();
    const auto columns = entry.find("columns");
    bool usable = (unique == entry.end() || unique->is_boolean()) &&
                  SqlSchemaDescription::isPlainIdentifier(index.name) &&
                  SqlSchemaDescription::isPlainIdentifier(index.table) && columns != entry.end() &&
                  columns->is_array() && !columns->empty();
    // Unlike a table, an index is taken whole or not at all, since leaving out a column would
    // change what it covers or what it holds unique.
    if (usable) {
        for (const auto& column : *columns) {
            // Once false, usable stays false, and the type test runs before get, which throws on a
            // value that is not a string.
            usable = usable && column.is_string() &&
                     SqlSchemaDescription::isPlainIdentifier(column.get<std::string>());
            if (usable) {
                index.columns.push_back(column.get<std::string>());
            }
        }
    }
    if (!usable) {
        // The name is empty here when the entry had none or held something other than text.
        refused.push_back(fmt::format("index {}", index.name));
        return std::nullopt;
    }
    return index;
}

}  // namespace

bool SqlSchemaDescription::isPlainIdentifier(std::string_view name) {
    // The empty test guards front(), which is undefined on an empty view.
    if (name.empty() || (name.front() >= '0' && name.front() <= '9')) {
        return false;
    }
    for (const char character : name) {
        const bool allowed = (character >= 'a' && character <= 'z') ||
                             (character >= 'A' && character <= 'Z') ||
                             (character >= '0' && character <= '9') || character == '_';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// A root that is not a dictionary gives the default description: no name, version 0, no tables.
// Entries are not merged, so a table named twice appears twice.
SqlSchemaDescription SqlSchemaDescription::fromPropertyList(const OrderedJson& root) {
    SqlSchemaDescription description;
    if (!root.is_object()) {
        return description;
    }
    if (const auto name = root.find("dbName"); name != root.end() && name->is_string()) {
        description.dbName = name->get<std::string>();
    }
    if (const auto version = root.find("dbVersion"); version != root.end()) {
        description.dbVersion = os::defaults::integerOf(nlohmann::json(*version));
    }
    for (const auto& entry : listAt(root, "dbTables")) {
        if (!entry.is_object()) {
            description.refusedEntries.push_back("a table that is not a dictionary");
            continue;
        }
        for (const auto& [name, columns] : entry.items()) {
            if (auto table = tableOfEntry(name, columns, description.refusedEntries)) {
                description.tables.push_back(std::move(*table));
            }
        }
    }
    for (const auto& entry : listAt(root, "dbIndexes")) {
        if (auto index = indexOfEntry(entry, description.refusedEntries)) {
            description.indexes.push_back(std::move(*index));
        }
    }
    return description;
}

std::string SqlSchemaDescription::fileName() const {
    // Version 3 with the name "app.db" gives "v3app.db". The name is not checked here;
    // hasUsableFileName does that before the file is opened.
    return fmt::format("v{}{}", dbVersion, dbName);
}

}  // namespace lumesca
