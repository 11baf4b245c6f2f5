#pragma once

#include <memory>

namespace os {
class Timer;
}

namespace lumesca::app {

// The headless phone's web engine for a run of the executable. A page handed to a web view as its text (an
// HTML string or data) is laid out as soon as it is shown, so its load finishes on the next look, as a
// phone's would a moment after it starts, and the screens that size themselves from the finished page do so.
// Pages asked for by their address stay loading: nothing fetches them here. Main thread only.
class HeadlessWebPages {
  public:
    // How often the key window's web views are looked at, in seconds.
    static constexpr double kCheckInterval = 0.05;

    HeadlessWebPages();
    HeadlessWebPages(const HeadlessWebPages&) = delete;
    HeadlessWebPages& operator=(const HeadlessWebPages&) = delete;
    ~HeadlessWebPages();

    // Finishes every shown page whose text is all it needs; the number finished.
    static int finishTextPages();

  private:
    std::shared_ptr<os::Timer> timer_;
};

}  // namespace lumesca::app
