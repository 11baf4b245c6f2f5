#pragma once

#include <functional>

#include "foundation/AccountScope.h"
#include "foundation/LatestRequest.h"

namespace lumesca {

// The class list ("grouplistnew") of the account logged in now: the login asks for it first, and a screen
// that needs it asks again as it appears while this login has none, so one lost reply does not leave the
// session without the person's classes. The first list a login stores sets off what depends on it: the
// unread badges of the classes and KEY_NEED_UPDATE_CONTACT, on which the lists that name classes redraw.
// Each answer replaces the stored classes whole, so only the latest asking's is stored: an earlier one that
// lands last would bring back the classes as they were before.
class ClassListRequest {
  public:
    using Done = std::function<void(bool stored)>;

    static ClassListRequest& shared();

    // Asks for the list and stores a successful reply; `done` (may be empty) learns whether it was stored
    // (not when a later asking has been made meanwhile: its answer is the one stored). A reply that never
    // comes for this account (it left) calls nothing.
    void ask(Done done = {});
    // Asks only when this login has stored no list yet and no ask is under way.
    void askIfMissing();
    // Whether this login has stored its class list.
    bool hasClassList() const { return stored_.get(); }
    // Whether an asking of this login is on its way: a screen with no classes waits for it before it says so.
    bool isAsking() const { return asking_.get(); }

  private:
    void replied(bool stored);

    AccountScoped<bool> stored_{false};
    AccountScoped<bool> asking_{false};
    LatestRequest asked_;
};

}  // namespace lumesca
