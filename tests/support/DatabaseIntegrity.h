#pragma once

#include <filesystem>
#include <string>

namespace lumesca::test {

// What "PRAGMA integrity_check" finds wrong in the SQLite file, with its name; empty when it answers "ok".
std::string sqliteIntegrityProblems(const std::filesystem::path& file);

// The same for every SQLite file under `folder` and its subfolders, told from other files by their header,
// whatever their names; empty when each answers "ok".
std::string sqliteIntegrityProblemsUnder(const std::filesystem::path& folder);

}  // namespace lumesca::test
