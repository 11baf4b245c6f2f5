#pragma once

#include <string_view>

namespace lumesca::test {

// What a program run by a test (see ChildProcess) tells the test, line by line, on its standard output.
// Made first thing in the program, it keeps the real standard output for itself and sends whatever else
// the program prints there (logs, the app's own output) nowhere, so the test reads only these lines.
// Writes the whole of `text` to `descriptor`, going on after interruptions and partial writes; false when the
// reader has gone.
bool writeWholly(int descriptor, std::string_view text);

class ChildReportChannel {
  public:
    ChildReportChannel();
    ChildReportChannel(const ChildReportChannel&) = delete;
    ChildReportChannel& operator=(const ChildReportChannel&) = delete;
    ~ChildReportChannel();

    // Writes `text` and a line break; a test that stopped reading loses it.
    void line(std::string_view text) const;

  private:
    int channel_;
};

}  // namespace lumesca::test
