/*
 * Keeps a numbered set of log files, one for each run that logs. The first append shifts the set
 * by one and opens number 0; later ones write to it until the limit latches full_.
 */
#include "halyard/IMLogFiles.h"

#include <string>
#include <system_error>

#include <fmt/format.h>

namespace halyard {

IMLogFiles::IMLogFiles(std::filesystem::path folder, std::uintmax_t byteLimit)
    : folder_(std::move(folder)), byteLimit_(byteLimit) {}

std::filesystem::path IMLogFiles::fileOfRun(const std::filesystem::path& folder, int number) {
    return folder / fmt::format("application-{}.log", number);
}

void IMLogFiles::turnOver() {
    std::error_code ignored;
    // The oldest goes first, then the renames run from high to low, so each target name is already
    // free.
    std::filesystem::remove(fileOfRun(folder_, kKeptRuns - 1), ignored);
    for (int number = kKeptRuns - 2; number >= 0; --number) {
        const auto from = fileOfRun(folder_, number);
        if (std::filesystem::exists(from, ignored)) {
            std::filesystem::rename(from, fileOfRun(folder_, number + 1), ignored);
        }
    }
    // Without a file the run's lines still reach the console.
    file_.reset(std::fopen(fileOfRun(folder_, 0).c_str(), "wb"));
}

void IMLogFiles::append(std::string_view line) {
    if (!started_) {
        // Set before the attempt, so a file that fails to open is not tried again.
        started_ = true;
        turnOver();
    }
    if (!file_ || full_) {
        return;
    }
    // The 1 is the line end. Once full, even a shorter line that would fit is dropped.
    if (written_ + line.size() + 1 > byteLimit_) {
        full_ = true;
        static constexpr std::string_view kFullNote = "log file limit reached: later lines go to the console only\n";
        std::fwrite(kFullNote.data(), 1, kFullNote.size(), file_.get());
        std::fflush(file_.get());
        return;
    }
    std::fwrite(line.data(), 1, line.size(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
    written_ += line.size() + 1;
}

}  // namespace halyard
