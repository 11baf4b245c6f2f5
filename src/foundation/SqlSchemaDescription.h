#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumesca {

struct SqlColumnDescription {
    std::string name;
    std::string declaration;  // type and constraints, placed after the name as written

    bool operator==(const SqlColumnDescription&) const = default;
};

struct SqlTableDescription {
    std::string name;
    std::vector<SqlColumnDescription> columns;  // in declaration order
};

struct SqlIndexDescription {
    std::string name;
    std::string table;
    std::vector<std::string> columns;
    bool unique = false;
};

// The database's schema as the shipped property list "SpeSqlSetting" describes it:
//   dbName     text     base name of the database file
//   dbVersion  integer  schema version (a number or a numeric text)
//   dbTables   array    one dictionary per table, its one key the table name, its value the columns: an
//                       array of one-key dictionaries, column name to declaration, in column order (the
//                       arrays keep an order that dictionary keys would not)
//   dbIndexes  array    dictionaries with "name", "table", "columns" (array) and "unique" (boolean)
// Names end up in statement text, so only plain identifiers (letters, digits and "_", not starting with a
// digit) are taken; an entry with another name, or with a value of another type, is left out and reported.
class SqlSchemaDescription {
  public:
    static SqlSchemaDescription fromPropertyList(const nlohmann::ordered_json& root);

    static bool isPlainIdentifier(std::string_view name);

    // "v", the version in decimal and the name: a new version opens a new file.
    std::string fileName() const;

    std::string dbName;
    std::int64_t dbVersion = 0;
    std::vector<SqlTableDescription> tables;
    std::vector<SqlIndexDescription> indexes;
    // Entries that were left out, for the log.
    std::vector<std::string> refusedEntries;
};

}  // namespace lumesca
