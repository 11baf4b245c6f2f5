/*
 * Turns a child's output and the sanitizer files it left into text for a failure message. Each
 * file that holds a report is cut at its first one, so ordinary log lines before it are dropped,
 * and each piece gets a heading. The app's variant only works out the log folder inside its
 * sandbox.
 */
#include "support/ChildExitReport.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>
#include <vector>

#include "frame/DocumentLogFolder.h"
#include "platform/os/Files.h"
#include "support/ChildProcess.h"

namespace lumesca::test {
namespace {

// Where a sanitizer's report starts: AddressSanitizer and LeakSanitizer head theirs with
// "==<pid>==ERROR: ", UndefinedBehaviorSanitizer puts "<file>:<line>:<column>: runtime error: " on its
// first line.
std::string::size_type childExitReportStart(const std::string& text) {
    constexpr std::array<std::string_view, 2> kMarkers{"==ERROR: ", ": runtime error: "};
    auto first = std::string::npos;
    for (const auto marker : kMarkers) {
        // npos is the largest value, so min picks the earliest marker and stays npos when neither
        // occurs.
        first = std::min(first, text.find(marker));
    }
    if (first == std::string::npos) {
        return first;
    }
    // Backs up to the start of the marker's line, so the process id or file position in front of
    // the marker is kept.
    const auto lineStart = text.rfind('\n', first);
    return lineStart == std::string::npos ? 0 : lineStart + 1;
}

std::string childExitReportSection(const std::string& title, const std::string& text) {
    return "--- " + title + (text.empty() ? " (nothing)\n" : ":\n" + text + (text.ends_with('\n') ? "" : "\n"));
}

}  // namespace

std::string sanitizerReportsIn(const std::filesystem::path& folder) {
    // With an error code, a missing folder gives an empty range instead of an exception.
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the reports the same from run to
    // run.
    std::sort(files.begin(), files.end());
    std::string reports;
    for (const auto& file : files) {
        const std::string text = os::readFile(file).value_or("");
        if (const auto start = childExitReportStart(text); start != std::string::npos) {
            reports += childExitReportSection(file.string(), text.substr(start));
        }
    }
    return reports;
}

std::string childExitReport(const ChildProcess& child, const std::filesystem::path& logFolder) {
    std::string report = childExitReportSection("standard output", child.output()) +
                         childExitReportSection("standard error", child.errors());
    if (!logFolder.empty()) {
        const auto sanitizers = sanitizerReportsIn(logFolder);
        report += sanitizers.empty() ? "--- no sanitizer report in " + logFolder.string() + "\n" : sanitizers;
    }
    return report;
}

std::string appExitReport(const ChildProcess& app, const std::filesystem::path& home) {
    return childExitReport(app, home / "Documents" / DocumentLogFolder::kFolderName);
}

}  // namespace lumesca::test
