/*
 * Polls the server for new-message counters of the account's classes and posts them as
 * kNewMsgNotification; marking one type of one class posts its counter as zero. A poll builds its
 * question from arrGroupIds_ and the stored rows, so getAllGroupIds must have filled the list
 * before a tick asks anything. Polls and marks draw numbers from the shared lastEvent_, and
 * markedAt_ keeps each mark's number, so a late answer to an older poll cannot bring a cleared
 * count back.
 */
#include "homeschool/NewMsgManager.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Timer.h"

namespace lumesca {

namespace {

// The chat group id of a class is the application code followed by the class id.
constexpr std::size_t kApplicationCodeLength = 4;

// The counters of an accepted reply, when it has any.
std::optional<nlohmann::json> noticeCounters(const nlohmann::json& reply) {
    if (!reply.is_object() || !isReplySuccess(reply)) {
        return std::nullopt;
    }
    const auto list = reply.find("list");
    // An empty list counts as no counters; refreshNewMsg_ClassId relies on this when it calls
    // front().
    if (list == reply.end() || !list->is_array() || list->empty()) {
        return std::nullopt;
    }
    return *list;
}

nlohmann::json counterEntry(const std::string& type, const std::string& id, const std::string& classId) {
    return {{"type", type}, {"id", id}, {"classid", classId}};
}

}  // namespace

NewMsgManager& NewMsgManager::sharedInstance() {
    static NewMsgManager manager;
    return manager;
}

NewMsgManager::NewMsgManager() {
    getAllGroupIds();
    // The classes are the account's: kept, a poll of the next session would ask for them with its token.
    pollEndsWithAccount_ = AccountLeftovers::shared().whenAccountEnds(AccountLeftover::NewMessagePoll, [] {
        NewMsgManager& manager = sharedInstance();
        manager.endTimer();
        // From here on a tick asks for nothing until getAllGroupIds fills the list again.
        manager.arrGroupIds_.clear();
    });
}

NewMsgManager::~NewMsgManager() {
    endTimer();
}

void NewMsgManager::getAllGroupIds() {
    arrGroupIds_.clear();
    for (const auto& group : sqliteADO::queryAllGroupFromDB()) {
        // "ABCD1024" gives the class id "1024"; "ABCD" has nothing after the code and is skipped,
        // so no empty class id is asked for.
        if (group && group->m_strGroupId.size() > kApplicationCodeLength) {
            arrGroupIds_.push_back(group->m_strGroupId.substr(kApplicationCodeLength));
        }
    }
}

void NewMsgManager::startGetNewMsgTimer() {
    // Overwriting timer_ while one is running would lose the pointer endTimer needs to invalidate
    // it.
    endTimer();
    timer_ = os::Timer::scheduled(kPollInterval, true,
                                  [](os::Timer&) { NewMsgManager::sharedInstance().GetNewMsgTurning(); });
}

void NewMsgManager::endTimer() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

bool NewMsgManager::isTimerRunning() const {
    return timer_ != nullptr;
}

void NewMsgManager::appendEntriesForClass(const std::string& classId, const std::vector<NewMsgModel>& seen,
                                          nlohmann::json& entries) {
    // Each type starts from id "0", and stored rows replace it. With one stored row of type "2"
    // and id "57", the class asks for type 1 from "0", type 2 from "57" and type 3 from "0".
    nlohmann::json perType = nlohmann::json::array(
        {counterEntry("1", "0", classId), counterEntry("2", "0", classId), counterEntry("3", "0", classId)});
    bool anySeen = false;
    for (const NewMsgModel& row : seen) {
        if (row.strClassId != classId) {
            continue;
        }
        anySeen = true;
        for (auto& entry : perType) {
            if (entry["type"] == row.strType) {
                // When several stored rows share a type, the last one sets the id.
                entry["id"] = row.strId;
            }
        }
    }
    // A class without any stored row is asked for with a single entry of type "0". One row of the
    // class is enough for the three entries, even if its type is none of them.
    if (!anySeen) {
        entries.push_back(counterEntry("0", "0", classId));
        return;
    }
    for (auto& entry : perType) {
        entries.push_back(std::move(entry));
    }
}

void NewMsgManager::GetNewMsgTurning() {
    if (arrGroupIds_.empty()) {
        return;
    }
    const std::vector<NewMsgModel> seen = SqliteDataManager::sharedInstance().getNewMsgAll();
    nlohmann::json entries = nlohmann::json::array();
    for (const std::string& classId : arrGroupIds_) {
        appendEntriesForClass(classId, seen, entries);
    }
    // Numbered before the request goes out, so a mark made while the answer is on its way gets a
    // higher number.
    const std::uint64_t asked = ++lastEvent_;
    askForCounters(std::move(entries), [this, asked](const nlohmann::json& counters) {
        os::NotificationCenter::defaultCenter().post(kNewMsgNotification,
                                                     {{"list", asMarksLeftThem(counters, asked)}});
    });
}

nlohmann::json NewMsgManager::asMarksLeftThem(nlohmann::json counters, std::uint64_t asked) const {
    for (auto& counter : counters) {
        if (!counter.is_object()) {
            continue;
        }
        const NewMsgModel model = NewMsgModel::initWithDic(counter);
        const auto mark = markedAt_.find({model.strType, model.strClassId});
        // If poll 5 is still waiting when a mark is numbered 6, its count becomes 0, as 6 > 5; a
        // later poll 7 keeps the server's count.
        if (mark != markedAt_.end() && mark->second > asked) {
            counter["num"] = 0;
        }
    }
    return counters;
}

void NewMsgManager::refreshNewMsg_ClassId(const std::string& type, const std::string& classId) {
    NewMsgModel model;
    if (auto stored = SqliteDataManager::sharedInstance().getNewMsg_ClassId(type, classId)) {
        model = *stored;
    } else {
        // With nothing stored, id "0" asks the same question a poll asks for a type without a row.
        model.strId = "0";
        model.strClassId = classId;
        model.strType = type;
    }
    modelRefresh_ = model;
    // Copied for the callback, because another call may have replaced modelRefresh_ before the
    // answer comes.
    const std::pair<std::string, std::string> marked{model.strType, model.strClassId};
    askForCounters(nlohmann::json::array({counterEntry(model.strType, model.strId, model.strClassId)}),
                   [this, marked](const nlohmann::json& counters) {
                       const nlohmann::json& newest = counters.front();
                       if (!newest.is_object()) {
                           return;
                       }
                       // Numbered when the answer arrives, not when it was asked for, so polls
                       // started in between are zeroed too.
                       markedAt_[marked] = ++lastEvent_;
                       nlohmann::json cleared = newest;
                       cleared["num"] = 0;
                       os::NotificationCenter::defaultCenter().post(
                           kNewMsgNotification, {{"list", nlohmann::json::array({cleared})}});
                       // Takes the entry as the server sent it; only the posted copy has its "num"
                       // set to 0.
                       SqliteDataManager::sharedInstance().updateNewMsg(NewMsgModel::initWithDic(newest));
                   });
}

void NewMsgManager::askForCounters(nlohmann::json entries,
                                   std::function<void(const nlohmann::json&)> onCounters) {
    HttpConnctionManager::sharedInstance().getNewNotice_successBlock_failedBlock(
        entries,
        [onCounters = std::move(onCounters)](const nlohmann::json& reply) {
            // A refused or empty reply stops here and a failed request ends in the empty handler
            // below, so neither posts a notification nor records a mark.
            if (auto counters = noticeCounters(reply)) {
                onCounters(*counters);
            }
        },
        [](const ApiOperationPtr&, const ApiError&) {});
}

}  // namespace lumesca
