#pragma once

#include <string>
#include <string_view>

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
inline constexpr const char* kSeedBothRolesAccount = "13800000020";  // user type "0": teaches and has a child
inline constexpr const char* kSeedNewcomerAccount = "13800000014";   // no password set yet
inline constexpr const char* kSeedSeniorParentAccount = "13800000015";  // a child in the course shop's grades

// The grade ("1", "2", ...) a seeded class is in, as the grade and class lists give it; empty for another class.
std::string seedGradeOfClass(std::string_view classId);

// A child's grade as the phone's own grade list numbers and names it (a first grader is "5", "一年级"), for
// the children of a login; empty for a child of another class.
struct SeedChildGrade {
    std::string id;
    std::string name;
};
SeedChildGrade seedChildGradeOfClass(std::string_view classId);

// Writes the seeded school into the gateway's empty tables: two primary classes and a senior one, two
// teachers (one a parent too), five parents with seven children, and a few messages of each kind. Whether
// every row went in; the caller holds the transaction.
bool seedSchool(SqliteConnection& connection);

}  // namespace lumesca::localstack
