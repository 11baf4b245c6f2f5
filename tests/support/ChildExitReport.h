#pragma once

#include <filesystem>
#include <string>

namespace lumesca::test {

class ChildProcess;

// Why a child program ended as it did, for the message of a test that checks its exit status: what it wrote
// on standard output and on standard error, then the sanitizers' reports found in `logFolder`. A program
// whose standard error moves elsewhere while it runs (the app moves it into its log folder when no terminal
// is attached) names that folder, since an exit status of 1 from a sanitized build is most often a report
// that went there.
std::string childExitReport(const ChildProcess& child, const std::filesystem::path& logFolder = {});
// The same for the app run in the sandbox at `home`, whose standard error goes into the sandbox's log folder.
std::string appExitReport(const ChildProcess& app, const std::filesystem::path& home);

// The sanitizers' reports in the files of `folder` (not below it), each file's text from its first report to
// its end, headed by the file's name. Empty when no file holds one or there is no such folder.
std::string sanitizerReportsIn(const std::filesystem::path& folder);

}  // namespace lumesca::test
