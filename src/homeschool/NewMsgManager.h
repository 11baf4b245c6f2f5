#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/NewMsgModel.h"

namespace os {
class Timer;
}

namespace lumesca {

// Asks the gateway how many home-school and class-space items are new for each class of the logged-in
// user, right after a login and then every 1200 s, and passes the counts on as NewMsgNotification. The
// newest item seen per counter lives in the user's new-message table. Main thread only.
class NewMsgManager {
  public:
    static constexpr double kPollInterval = 1200;

    static NewMsgManager& sharedInstance();

    NewMsgManager(const NewMsgManager&) = delete;
    NewMsgManager& operator=(const NewMsgManager&) = delete;
    ~NewMsgManager();

    // Reads the class ids to poll from the stored class groups of the user logged in now. The login calls
    // it again each time, so a second user of the same process polls their own classes.
    void getAllGroupIds();
    const std::vector<std::string>& arrGroupIds() const { return arrGroupIds_; }

    // Replaces a running timer by a repeating one whose first tick comes one interval from now.
    void startGetNewMsgTimer();
    void endTimer();
    bool isTimerRunning() const;

    // One poll for every class; no request when there is no class.
    void GetNewMsgTurning();
    // Records the newest item of one counter as seen and tells the observers to clear its mark.
    void refreshNewMsg_ClassId(const std::string& type, const std::string& classId);

  private:
    NewMsgManager();

    // The counter entries sent for one class: the three types with their stored ids, or a single entry of
    // type "0" when nothing of the class has been seen yet.
    static void appendEntriesForClass(const std::string& classId, const std::vector<NewMsgModel>& seen,
                                      nlohmann::json& entries);
    // Sends "getNewNotice" for the entries; the non-empty counters of an accepted reply reach `onCounters`
    // while the account that asked is still the one logged in, and nothing else does.
    static void askForCounters(nlohmann::json entries, std::function<void(const nlohmann::json&)> onCounters);

    std::shared_ptr<os::Timer> timer_;
    std::vector<std::string> arrGroupIds_;
    std::optional<NewMsgModel> modelRefresh_;
};

}  // namespace lumesca
