/*
 * Keeps a mutex-guarded list of observers and calls the matching ones for each posted
 * notification. Adding appends an entry and yields its id; post gathers the matching handlers
 * under the lock and calls them without it, so a handler may itself post, add or remove observers.
 * Removals by id, owner or name all go through removeIf. A token holds a plain pointer to its
 * center, so the center must outlive it.
 */
#include "platform/os/NotificationCenter.h"

#include <algorithm>

namespace os {

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : center_(std::exchange(other.center_, nullptr)), id_(std::exchange(other.id_, 0)) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        // The observer held so far goes first; overwriting its id would leave it registered with
        // no token to remove it.
        reset();
        center_ = std::exchange(other.center_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void ObserverToken::reset() {
    // Ids start at 1, so 0 marks a token that holds nothing, as after a move or an earlier reset.
    if (center_ != nullptr && id_ != 0) {
        center_->removeObserver(id_);
    }
    center_ = nullptr;
    id_ = 0;
}

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

ObserverId NotificationCenter::addObserver(const void* owner, std::string name, Handler handler,
                                           const void* sender) {
    std::lock_guard lock(mutex_);
    const ObserverId id = nextId_++;
    // The handler is shared so that a post already holding it can finish the call even if the
    // entry is removed meanwhile.
    entries_.push_back(
        Entry{id, owner, std::move(name), sender, std::make_shared<Handler>(std::move(handler))});
    return id;
}

ObserverToken NotificationCenter::observe(std::string name, Handler handler, const void* sender) {
    return ObserverToken(*this, addObserver(nullptr, std::move(name), std::move(handler), sender));
}

void NotificationCenter::removeIf(const std::function<bool(const Entry&)>& matches) {
    std::vector<Entry> removed;  // handlers are destroyed outside the lock: their captures may post
    // Must stay below `removed`: locals are destroyed in reverse order, so the mutex is released
    // before the handlers go.
    std::lock_guard lock(mutex_);
    // The stable form keeps the remaining observers in the order they were added, which is the
    // order of delivery.
    const auto firstRemoved = std::stable_partition(entries_.begin(), entries_.end(),
                                                    [&](const Entry& entry) { return !matches(entry); });
    std::move(firstRemoved, entries_.end(), std::back_inserter(removed));
    entries_.erase(firstRemoved, entries_.end());
}

void NotificationCenter::removeObserver(ObserverId id) {
    removeIf([id](const Entry& entry) { return entry.id == id; });
}

void NotificationCenter::removeObserver(const void* owner) {
    // Observers added through observe() have a null owner; matching on null would drop them all.
    if (owner == nullptr) {
        return;
    }
    removeIf([owner](const Entry& entry) { return entry.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    if (owner == nullptr) {
        return;
    }
    removeIf([owner, &name](const Entry& entry) { return entry.owner == owner && entry.name == name; });
}

bool NotificationCenter::Entry::hears(std::string_view notificationName,
                                      const void* notificationSender) const {
    const bool nameMatches = name.empty() || name == notificationName;
    const bool senderMatches = sender == nullptr || sender == notificationSender;
    return nameMatches && senderMatches;
}

bool NotificationCenter::isObserved(std::string_view name, const void* sender) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.hears(name, sender); });
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::pair<ObserverId, std::shared_ptr<Handler>>> listeners;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_) {
            if (entry.hears(notification.name, notification.sender)) {
                listeners.emplace_back(entry.id, entry.handler);
            }
        }
    }
    for (const auto& [id, handler] : listeners) {
        // Checked anew before each call: if observers 1 and 2 both match and 1 removes 2, the
        // lookup for 2 fails and it is skipped.
        bool stillObserving = false;
        {
            std::lock_guard lock(mutex_);
            stillObserving = std::any_of(entries_.begin(), entries_.end(),
                                         [id = id](const Entry& entry) { return entry.id == id; });
        }
        if (stillObserving) {
            (*handler)(notification);
        }
    }
}

void NotificationCenter::post(const std::string& name, nlohmann::json userInfo) {
    // Posted without a sender, so observers that listen to one particular sender do not hear it.
    post(Notification{name, {}, std::move(userInfo), nullptr});
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard lock(mutex_);
    // Compares names exactly, so observers with an empty name are not counted under the names they
    // hear.
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [&](const Entry& entry) { return entry.name == name; }));
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace os
