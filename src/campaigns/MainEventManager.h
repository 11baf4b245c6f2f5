#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AccountScope.h"
#include "foundation/LatestRequest.h"
#include "foundation/MainEventModel.h"
#include "platform/os/NotificationCenter.h"

namespace ui {
class AttributedString;
}

namespace lumesca {

class MainEventDelegate;

// Fetches the operator's events after login, keeps the list, and hands each running event that should be
// prompted to the home tab of the logged-in role (the delegate). Also keeps the per-user record of the
// day the user last acted on a sign-in prompt. Main thread only.
//
// The sign-in record is Documents/SIGN_IN_DATE.src: a keyed archive (os::KeyedArchiver) of a dictionary
// that maps a user id (the empty text when nobody is logged in) to the moment that user last acted on a
// sign-in prompt. It is rewritten whole and atomically; a record that does not read counts as empty. A
// record in the plain property list that earlier runs of the client wrote is read once and rewritten as an
// archive.
class MainEventManager {
  public:
    // Posted by the "my" tab and the side menu after they record the sign-in date; every live sign-in bar
    // takes itself away on it.
    static constexpr const char* kRemoveSignInNotification = "EVENT_REMOVESIGNIN_NOTIFICATION";
    // Observed by the side menu, which reads "url" and "name" from the user information.
    static constexpr const char* kSignInNotification = "EVENT_SIGNIN_NOTIFICATION";
    static constexpr const char* kSignInRecordFile = "SIGN_IN_DATE.src";

    static MainEventManager& shared();
    // Back to a fresh process: no delegate, no list, no request in flight; a reply still on its way is
    // dropped.
    static void resetForTesting();

    MainEventManager(const MainEventManager&) = delete;
    MainEventManager& operator=(const MainEventManager&) = delete;

    // Asks the server for the events (one request at a time: a call while one runs for the same user does
    // nothing) and routes every event inside its window whose "is_play" is not "1". A call for another user
    // drops the list still on its way for the previous one and asks anew, so that a quick account switch
    // neither shows the previous user's events nor leaves the new user without theirs. A failed or refused
    // request prompts nothing and marks the shake campaign absent ("hasLottery" and "type" "0").
    static void requestEventList();

    // Records now as the current user's sign-in moment; false when the record could not be written.
    static bool saveSignInDate();
    // Whether the current user acted on a sign-in prompt on the current calendar day.
    static bool isOpenedSignInViewToday();
    // The address of the first sign-in event of the list inside its window, prompted or not.
    static std::optional<std::string> signInUrl();
    // The phone-verification notice of the free-data campaign (type "1"); nothing for other types.
    static std::optional<ui::AttributedString> getEventTipsWithType(const std::string& type);
    static std::filesystem::path signInRecordPath();

    // Calls the delegate's operation for the event's type; a sign-in already acted on today, an unknown
    // type or a missing delegate drops the event.
    void handleEvent(const MainEventModel& event);

    // The last one set wins; not owned.
    void setDelegate(std::weak_ptr<MainEventDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<MainEventDelegate> delegate() const { return delegate_.lock(); }
    // The events of the last successful reply, in reply order; empty while a request runs and after a
    // failed one.
    const std::vector<MainEventModel>& eventList() const { return eventList_; }
    bool isRequesting() const { return requesting_; }

  private:
    MainEventManager();

    void startRequest();
    void takeReply(const nlohmann::json& reply);
    void takeFailure();
    // A session that ends answers no request: forget the one in flight so the next login can ask again.
    void abandonRequest();

    std::weak_ptr<MainEventDelegate> delegate_;
    std::vector<MainEventModel> eventList_;
    bool requesting_ = false;
    // The login whose list the request in flight fetches.
    AccountScope requestScope_ = AccountScope::current();
    // Replies of an abandoned request are dropped.
    LatestRequest eventListRequest_;
    os::ObserverToken sessionEndObserver_;
};

}  // namespace lumesca
