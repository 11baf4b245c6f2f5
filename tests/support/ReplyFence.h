#pragma once

#include <cstdint>
#include <memory>

namespace net {
class Transport;
}

namespace lumesca::test {

// Lets a test wait until the client has handled the reply to everything it sent, replies that leave nothing
// a test could wait for included: a refusal dropped in silence, a page that came too late, a failure with
// no callback. A check that nothing followed a reply needs this, not a pause of some length.
//
// Made, it gives the shared HttpConnctionManager a transport that counts the exchanges not finished yet and
// passes them on to libcurl (the manager it replaces goes, with whatever that had under way): make it
// before the test sends anything, after any reset of the manager. Another HTTP client whose replies matter
// (an SDK stand-in's) can be given transport() too. Gone, it resets the manager.
class ReplyFence {
  public:
    ReplyFence();
    ReplyFence(const ReplyFence&) = delete;
    ReplyFence& operator=(const ReplyFence&) = delete;
    ~ReplyFence();

    std::shared_ptr<net::Transport> transport() const;

    // Runs the main loop until every exchange sent so far through transport(), and every one that their
    // replies set off in turn, has finished, its reply has reached its callbacks on the main loop, and what
    // those queued to run at once has run. False when the real-time ceiling came first. `held` exchanges a
    // server holds on purpose are not waited for: the rest, sent before or after them, are.
    bool waitForEveryReply(std::uint64_t held = 0);

  private:
    class CountingTransport;
    std::shared_ptr<CountingTransport> transport_;
};

}  // namespace lumesca::test
