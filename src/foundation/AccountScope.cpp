/*
 * Tells accounts apart by a session value kept in GlobalData: once the next session starts, scopes
 * taken earlier no longer equal the current one.
 */
#include "foundation/AccountScope.h"

#include "foundation/AccountLeftovers.h"
#include "foundation/GlobalData.h"

namespace lumesca {
AccountScope AccountScope::current() {
    return AccountScope(GlobalData::getInstance().accountSession());
}

void AccountScope::end() {
    // The session moves on first, so requests an emptier sends belong to the next scope.
    GlobalData::getInstance().startNextAccountSession(false);
    AccountLeftovers::shared().forgetAll();
}

void AccountScope::endForLogin() {
    end();
    // Starts a second session, after the emptiers have run with nobody logged in.
    GlobalData::getInstance().startNextAccountSession(true);
}

bool AccountScope::isAccountOpen() {
    return GlobalData::getInstance().accountSessionLoggedIn();
}

void AccountScope::sendUnbound(Unbound /*why*/, const std::function<void()>& send) {
    GlobalData& data = GlobalData::getInstance();
    data.changeUnboundSendDepth(+1);
    // Lowers the depth even if `send` throws; a count, unlike a flag, lets calls nest.
    struct Restore {
        GlobalData& data;
        ~Restore() { data.changeUnboundSendDepth(-1); }
    } restore{data};
    send();
}

RequestOwner RequestOwner::now() {
    if (GlobalData::getInstance().unboundSendDepth() > 0) {
        return RequestOwner(std::nullopt);
    }
    return RequestOwner(AccountScope::current());
}

}  // namespace lumesca
