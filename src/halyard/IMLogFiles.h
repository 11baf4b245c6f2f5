#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace halyard {

// One run's share of the kit's log file set in a folder: "application-0.log" holds the current run and
// "application-1.log" to "application-30.log" the earlier runs, newest first. The files are turned over
// when the run writes its first line, so a run that logs nothing leaves the set as it was.
//
// A run's file stops growing at `byteLimit`: one last line says so, and later lines reach the console
// only. Not thread-safe: IMLog writes from its one log queue.
class IMLogFiles {
  public:
    static constexpr int kKeptRuns = 31;
    static constexpr std::uintmax_t kDefaultByteLimit = 8u * 1024 * 1024;

    explicit IMLogFiles(std::filesystem::path folder, std::uintmax_t byteLimit = kDefaultByteLimit);

    // Appends one line (a line end is added). Turns the files over first when this is the run's first line.
    void append(std::string_view line);

    static std::filesystem::path fileOfRun(const std::filesystem::path& folder, int number);

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void turnOver();

    std::filesystem::path folder_;
    std::uintmax_t byteLimit_;
    bool started_ = false;
    bool full_ = false;
    std::uintmax_t written_ = 0;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace halyard
