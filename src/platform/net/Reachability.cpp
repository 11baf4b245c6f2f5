/*
 * Holds the current network state and tells registered observers when it changes. Observers live
 * in a registry that Reachability owns and each token refers to weakly, so a token may outlive the
 * Reachability it came from. setState() stores the new state first and then calls the observers
 * with neither mutex held, which lets them read the state or add and drop observers.
 */
#include "platform/net/Reachability.h"

#include <map>
#include <utility>
#include <vector>

namespace net {

// Observers by registration order. A notification works on a copy, and checks before each call that the
// observer is still registered, so observers may come and go while one is being notified.
struct Reachability::ObserverToken::Registry {
    std::mutex mutex;  // guards the two fields below
    std::map<std::uint64_t, std::shared_ptr<Observer>> observers;
    // Starts at 1, leaving 0 for tokens that hold no registration.
    std::uint64_t nextId = 1;

    // Returns shared ownership, so an observer that drops its own token while running is not
    // destroyed under its own call.
    std::shared_ptr<Observer> find(std::uint64_t id) {
        std::lock_guard lock(mutex);
        const auto found = observers.find(id);
        return found == observers.end() ? nullptr : found->second;
    }
};

Reachability::ObserverToken::ObserverToken(std::weak_ptr<Registry> registry, std::uint64_t id)
    : registry_(std::move(registry)), id_(id) {}

Reachability::ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

Reachability::ObserverToken& Reachability::ObserverToken::operator=(ObserverToken&& other) noexcept {
    // Without this check a self-move would reset the token and lose its registration.
    if (this != &other) {
        // Ends the registration held so far; overwriting the members alone would leave that
        // observer registered with no token to remove it.
        reset();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Reachability::ObserverToken::~ObserverToken() {
    reset();
}

void Reachability::ObserverToken::reset() {
    // Fails to lock once the Reachability is gone, or when the token is empty, and then there is
    // nothing to erase. Calling reset() twice is therefore harmless.
    if (const auto registry = registry_.lock()) {
        std::lock_guard lock(registry->mutex);
        registry->observers.erase(id_);
    }
    registry_.reset();
    id_ = 0;
}

Reachability::Reachability() : registry_(std::make_shared<ObserverToken::Registry>()) {}

Reachability::~Reachability() = default;

Reachability& Reachability::shared() {
    static Reachability instance;
    return instance;
}

NetworkState Reachability::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void Reachability::setState(NetworkState state) {
    {
        std::lock_guard lock(mutex_);
        if (state_ == state) {
            return;
        }
        state_ = state;
    }
    // Ids are taken in ascending order, which is registration order. An observer added during the
    // calls below is not in this list and first hears the next change.
    std::vector<std::uint64_t> ids;
    {
        std::lock_guard lock(registry_->mutex);
        for (const auto& entry : registry_->observers) {
            ids.push_back(entry.first);
        }
    }
    for (const std::uint64_t id : ids) {
        if (const auto observer = registry_->find(id)) {
            (*observer)(state);
        }
    }
}

// Does not report the current state; the observer hears changes from here on. The returned token
// must be kept, as destroying it unregisters the observer.
Reachability::ObserverToken Reachability::addObserver(Observer observer) {
    std::lock_guard lock(registry_->mutex);
    const std::uint64_t id = registry_->nextId++;
    registry_->observers.emplace(id, std::make_shared<Observer>(std::move(observer)));
    return ObserverToken(registry_, id);
}

}  // namespace net
