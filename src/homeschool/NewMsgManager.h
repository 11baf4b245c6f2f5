#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/AccountLeftovers.h"
#include "foundation/NewMsgModel.h"

namespace os {
class Timer;
}

namespace lumesca {

// Asks the gateway how many home-school and class-space items are new for each class of the logged-in
// user, right after a login and then every 1200 s, and passes the counts on as NewMsgNotification. The
// newest item seen per counter lives in the user's new-message table. A poll counts from the items seen
// when it was asked: a counter marked seen after that is posted as the mark left it, so a late answer
// never brings back the badge of what was just read. Main thread only.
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
    // Sends "getNewNotice" for the entries; the non-empty counters of an accepted reply reach `onCounters`,
    // and nothing else does.
    static void askForCounters(nlohmann::json entries, std::function<void(const nlohmann::json&)> onCounters);
    // The counters of a poll asked at `asked`, those marked seen since with no new item.
    nlohmann::json asMarksLeftThem(nlohmann::json counters, std::uint64_t asked) const;

    std::shared_ptr<os::Timer> timer_;
    std::vector<std::string> arrGroupIds_;
    std::optional<NewMsgModel> modelRefresh_;
    // Polls asked and marks applied, numbered in the order they happened.
    std::uint64_t lastEvent_ = 0;
    // When each counter ("type", "classid") was last marked seen.
    std::map<std::pair<std::string, std::string>, std::uint64_t> markedAt_;
    AccountLeftovers::Registration pollEndsWithAccount_;
};

}  // namespace lumesca
