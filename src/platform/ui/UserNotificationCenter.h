#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/NotificationCategory.h"

namespace ui {

struct UserNotification {
    std::string title;
    std::string body;
    nlohmann::json userInfo;
};

class UserNotificationCenterDelegate {
  public:
    // Receives the presentation options to use (0: present nothing).
    using PresentCompletion = std::function<void(unsigned options)>;

    virtual ~UserNotificationCenterDelegate() = default;
    virtual void willPresentNotification(const UserNotification&, const PresentCompletion& completion) {
        completion(0);
    }
    virtual void didReceiveNotificationResponse(const UserNotification&,
                                                const std::function<void()>& completion) {
        completion();
    }
};

// The permission and presentation side of notifications (system 10 and later). A permission request waits
// for the test to answer it, as a person answers the system's prompt. Main thread only.
class UserNotificationCenter {
  public:
    // Receives whether permission was granted and an error text (none when the request went through).
    using AuthorizationCompletion = std::function<void(bool granted, std::optional<std::string> error)>;

    static UserNotificationCenter& current();

    void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<UserNotificationCenterDelegate> delegate() const { return delegate_.lock(); }

    // The kinds of notification the app offers actions for; recorded.
    void setNotificationCategories(std::vector<NotificationCategory> categories) {
        categories_ = std::move(categories);
    }
    const std::vector<NotificationCategory>& notificationCategories() const { return categories_; }

    void requestAuthorization(unsigned options, AuthorizationCompletion completion);
    std::size_t pendingAuthorizationRequests() const { return pending_.size(); }
    std::optional<bool> authorizationGranted() const { return granted_; }
    unsigned requestedOptions() const { return requestedOptions_; }

    // The person's answer to the oldest waiting request; false when none waits.
    bool answerAuthorization(bool granted, std::optional<std::string> error = std::nullopt);

    // A notification arriving while the app is in front, and a person opening one.
    void deliverInForeground(
        const UserNotification& notification,
        const UserNotificationCenterDelegate::PresentCompletion& completion = [](unsigned) {});
    void deliverResponse(
        const UserNotification& notification, const std::function<void()>& completion = [] {});

    void reset();

  private:
    UserNotificationCenter() = default;

    std::weak_ptr<UserNotificationCenterDelegate> delegate_;
    std::vector<AuthorizationCompletion> pending_;
    std::optional<bool> granted_;
    unsigned requestedOptions_ = 0;
    std::vector<NotificationCategory> categories_;
};

}  // namespace ui
