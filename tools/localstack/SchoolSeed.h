#pragma once

#include <string>

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

// The seeded school's people, for the tools and tests that log in as them.
inline constexpr const char* kSeedPassword = "123456";
inline constexpr const char* kSeedTeacherAccount = "13800000001";
inline constexpr const char* kSeedTeacherId = "5001";
inline constexpr const char* kSeedParentAccount = "13800000011";  // two children in one class
inline constexpr const char* kSeedParentId = "6001";

// Writes the seeded school into the gateway's empty tables: two classes, a teacher, three parents with four
// children, and a few messages of each kind. Whether every row went in; the caller holds the transaction.
bool seedSchool(SqliteConnection& connection);

}  // namespace lumesca::localstack
