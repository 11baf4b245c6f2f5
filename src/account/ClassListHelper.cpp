/*
 * Fetches the user's classes for one shared instance, keeps the last list received and passes the
 * classes of an accepted reply to the stored completion. Both public loads go through load and
 * differ only in which replies takeReply accepts. A refused or failed request calls nothing back
 * and leaves the cached list as it was.
 */
#include "account/ClassListHelper.h"

#include "account/AccountReply.h"
#include "api/ReplyStatus.h"
#include "api/HttpConnctionManager.h"
#include "foundation/LoginUserUtil.h"

namespace lumesca {

ClassListHelper& ClassListHelper::shareHelper() {
    static ClassListHelper instance;
    return instance;
}

ClassListHelper::ClassListHelper()
    : addClassObserver_(os::NotificationCenter::defaultCenter().observe(
          "KEY_NOTI_ADD_CLASS", [this](const os::Notification& notification) { addClass(notification); })) {}

void ClassListHelper::addClass(const os::Notification& /*notification*/) {}

void ClassListHelper::loadDataForce(ClassListBlock completion) {
    load(std::move(completion), Acceptance::ResultOrRet);
}

void ClassListHelper::loadData(ClassListBlock completion) {
    load(std::move(completion), Acceptance::NumericRetOnly);
}

void ClassListHelper::load(ClassListBlock completion, Acceptance acceptance) {
    // takeReply reads the completion from this member, so it has to be in place before the request
    // goes out.
    completion_ = std::move(completion);
    // The instance lives for the whole run, so the reply may reach it after any delay.
    HttpConnctionManager::sharedInstance().getClasses_successedBlock_failedBolck(
        LoginUserUtil::userId(),
        [this, acceptance](const nlohmann::json& reply) { takeReply(reply, acceptance); },
        [](const ApiOperationPtr&, const ApiError&) {});
}

void ClassListHelper::takeReply(const nlohmann::json& reply, Acceptance acceptance) {
    const bool accepted =
        acceptance == Acceptance::ResultOrRet ? isReplySuccess(reply) : isNumericRetZero(reply);
    if (!accepted) {
        return;
    }
    nlohmann::json classes;
    if (const auto body = reply.find("body"); body != reply.end() && body->is_object()) {
        classes = body->value("classes", nlohmann::json());
    }
    // Without a class array the cache stays as it was, yet the completion still runs: it gets null
    // when "classes" is missing, so callers have to expect that.
    if (classes.is_array()) {
        classList_ = classes;
    }
    if (completion_) {
        completion_(classes);
    }
}

}  // namespace lumesca
