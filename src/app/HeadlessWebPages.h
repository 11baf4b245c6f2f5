#pragma once

#include <memory>

namespace net {
class HttpClient;
}

namespace os {
class Timer;
}

namespace lumesca::app {

class HeadlessPageFetches;

// The headless phone's web engine for a run of the executable. A page handed to a web view as its text (an
// HTML string or data) is laid out as soon as it is shown, so its load finishes on the next look, as a
// phone's would a moment after it starts, and the screens that size themselves from the finished page do so.
// A page asked for by its http or https address is fetched from its server (see HeadlessPageFetches) and
// finishes, or fails, when its reply is in; a page of a file of the phone opens from it (see
// HeadlessFilePages). Pages of other addresses stay loading. Main thread only.
class HeadlessWebPages {
  public:
    // How often the key window's web views are looked at, in seconds.
    static constexpr double kCheckInterval = 0.05;

    // Pages and their pictures fetched over the network through `client`.
    HeadlessWebPages();
    explicit HeadlessWebPages(std::shared_ptr<net::HttpClient> client);
    HeadlessWebPages(const HeadlessWebPages&) = delete;
    HeadlessWebPages& operator=(const HeadlessWebPages&) = delete;
    ~HeadlessWebPages();

    // Finishes every shown page whose text is all it needs; the number finished.
    static int finishTextPages();

  private:
    // Finishes the pages given as text, lets go of fetches whose load has changed, opens the shown pages of
    // files and fetches those asked for by web address.
    void check();

    std::unique_ptr<HeadlessPageFetches> fetches_;
    std::shared_ptr<os::Timer> timer_;
};

}  // namespace lumesca::app
