#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace os {

struct Notification {
    std::string name;
    // What the poster hands along (a record, a screen, ...), read with std::any_cast.
    std::any object;
    nlohmann::json userInfo;
    // Identity of the poster, for observers that listen to one sender only.
    const void* sender = nullptr;
};

using ObserverId = std::uint64_t;

class NotificationCenter;

// Removes its observer when destroyed: the usual way for an object to stop listening when it dies.
class ObserverToken {
  public:
    ObserverToken() = default;
    ObserverToken(NotificationCenter& center, ObserverId id) : center_(&center), id_(id) {}
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken() { reset(); }

    void reset();
    ObserverId id() const { return id_; }

  private:
    NotificationCenter* center_ = nullptr;
    ObserverId id_ = 0;
};

// Notifications by name, delivered synchronously on the posting thread in the order observers were added.
// An observer removed while a notification is being delivered is not called afterwards, even by that post;
// one added during a post hears only later posts. Safe from any thread.
class NotificationCenter {
  public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    // `owner` groups observers so that removeObserver(owner) drops them all, as a screen does when it
    // goes away. An empty `name` hears every notification; a non-null `sender` hears only that sender.
    ObserverId addObserver(const void* owner, std::string name, Handler handler,
                           const void* sender = nullptr);
    [[nodiscard]] ObserverToken observe(std::string name, Handler handler, const void* sender = nullptr);

    void removeObserver(ObserverId id);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);

    void post(const Notification& notification);
    void post(const std::string& name, nlohmann::json userInfo = nullptr);

    // Whether a notification of `name` from `sender` would reach anyone, so a poster that sends one often
    // can skip setting it up when no one listens.
    bool isObserved(std::string_view name, const void* sender) const;

    std::size_t observerCount(const std::string& name) const;
    // Every observer of every name: what a long run watches to see that screens gone took theirs along.
    std::size_t observerCount() const;

  private:
    struct Entry {
        ObserverId id;
        const void* owner;
        std::string name;
        const void* sender;
        std::shared_ptr<Handler> handler;
        // Whether a notification of `notificationName` from `notificationSender` reaches this observer.
        bool hears(std::string_view notificationName, const void* notificationSender) const;
    };

    void removeIf(const std::function<bool(const Entry&)>& matches);

    mutable std::mutex mutex_;  // guards entries_ and nextId_
    std::vector<Entry> entries_;
    ObserverId nextId_ = 1;
};

}  // namespace os
