#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Runs the system's sqlite3 command line, a reader of database files that is not our code path.
namespace lumesca::test {

// The output of the statements (rows as "a|b", one per line), or nothing when sqlite3 failed. The
// statements go through a file next to the database, so no shell quoting is involved.
inline std::optional<std::string> runSqlite3(const std::filesystem::path& database, std::string_view sql) {
    const auto script = database.parent_path() / "sqlite3-script.sql";
    std::ofstream(script) << sql << '\n';
    const std::string command = std::string("'") + LUMESCA_SQLITE3 +
                                "' -batch -bail -noheader -separator '|' '" + database.string() + "' < '" +
                                script.string() + "' 2>&1";
    struct PipeCloser {
        int* status;
        void operator()(std::FILE* pipe) const { *status = pclose(pipe); }
    };
    int status = -1;
    std::string output;
    {
        const std::unique_ptr<std::FILE, PipeCloser> pipe(popen(command.c_str(), "r"), PipeCloser{&status});
        if (!pipe) {
            return std::nullopt;
        }
        char buffer[4096];
        for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
            output.append(buffer, read);
        }
    }
    std::filesystem::remove(script);
    if (status != 0) {
        return std::nullopt;
    }
    return output;
}

}  // namespace lumesca::test
