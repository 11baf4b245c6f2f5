#pragma once

#include <functional>
#include <memory>

namespace lumesca {

// What a screen shows while one of its requests is out (its waiting view), for a screen that can outlive
// the account the request was asked in: the login screen and the account screens opened from it. The
// end of that account cancels the request without any reply, success or failure, so nothing else would
// end what the screen showed for it: the wait then ends quietly (`endQuietly`: the waiting view goes, no
// tip). Made as the request is sent; its callbacks keep a copy and call `replied`. The wait holds itself
// until one or the other happened, whatever becomes of the callbacks. Main thread only.
class ReplyWait {
  public:
    explicit ReplyWait(std::function<void()> endQuietly);

    // The request was answered: the end of its account no longer concerns what the screen shows.
    void replied() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace lumesca
