/*
 * Queues permission requests until answerAuthorization settles them, oldest first, and passes
 * notifications and responses to the delegate as long as it is alive.
 */
#include "platform/ui/UserNotificationCenter.h"

namespace ui {

UserNotificationCenter& UserNotificationCenter::current() {
    static UserNotificationCenter center;
    return center;
}

void UserNotificationCenter::requestAuthorization(unsigned options, AuthorizationCompletion completion) {
    // Options add up over requests: 1 and then 4 leaves 5.
    requestedOptions_ |= options;
    pending_.push_back(std::move(completion));
}

bool UserNotificationCenter::answerAuthorization(bool granted, std::optional<std::string> error) {
    if (pending_.empty()) {
        return false;
    }
    // Taken off the queue before it is called, so a completion may itself request again or call
    // reset.
    auto completion = std::move(pending_.front());
    pending_.erase(pending_.begin());
    // With an error the earlier decision stands, though the completion still receives `granted`.
    if (!error) {
        granted_ = granted;
    }
    if (completion) {
        completion(granted, std::move(error));
    }
    return true;
}

void UserNotificationCenter::deliverInForeground(
    const UserNotification& notification,
    const UserNotificationCenterDelegate::PresentCompletion& completion) {
    if (auto listener = delegate()) {
        listener->willPresentNotification(notification, completion);
    }
}

void UserNotificationCenter::deliverResponse(const UserNotification& notification,
                                             const std::function<void()>& completion) {
    if (auto listener = delegate()) {
        listener->didReceiveNotificationResponse(notification, completion);
    }
}

void UserNotificationCenter::reset() {
    delegate_.reset();
    // Waiting requests are dropped without their completions being called.
    pending_.clear();
    granted_.reset();
    requestedOptions_ = 0;
    categories_.clear();
}

}  // namespace ui
