#pragma once

#include <string>
#include <utility>

#include <fmt/format.h>

namespace halyard {

// The chat kit's log: each line goes to the console at once and, on the kit's log queue, to
// Documents/"application-0.log" with a local time stamp ("2015-06-01 09:41: 7.042 "). The files of the
// last 31 runs are kept (IMLogFiles). Safe from any thread; the caller never waits for the file.
//
// Never pass secrets (the session id is the broker password) or message payloads: log lengths and ids.
void IMLogLine(std::string text);

template <typename... Args>
void IMLog(fmt::format_string<Args...> format, Args&&... args) {
    IMLogLine(fmt::format(format, std::forward<Args>(args)...));
}

// Waits until every line logged so far has reached the file.
void IMLogFlush();
// Makes the log's queue now, if it is not made yet. A process-wide queue whose tasks log calls it before it is
// made itself: statics go in the reverse order of their making at exit, so the log then outlives that queue.
void IMLogPrepare();
// Ends the current run of the log: the next line turns the files over again, in the sandbox's Documents
// folder of that moment. For test fixtures, which play several runs in one process.
void IMLogStartNewRun();

}  // namespace halyard
