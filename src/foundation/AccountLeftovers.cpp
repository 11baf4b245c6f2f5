#include "foundation/AccountLeftovers.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/os/UserDefaults.h"

namespace lumesca {

struct AccountLeftovers::Registration::Emptiers {
    struct Entry {
        AccountLeftover what;
        std::function<void()> empty;
    };
    std::map<std::uint64_t, Entry> byId;
    std::uint64_t nextId = 1;
};

AccountLeftovers::Registration::Registration(Registration&& other) noexcept
    : emptiers_(std::move(other.emptiers_)), id_(std::exchange(other.id_, 0)) {}

AccountLeftovers::Registration& AccountLeftovers::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        release();
        emptiers_ = std::move(other.emptiers_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

AccountLeftovers::Registration::~Registration() {
    release();
}

void AccountLeftovers::Registration::release() {
    if (const auto emptiers = emptiers_.lock()) {
        emptiers->byId.erase(id_);
    }
    emptiers_.reset();
    id_ = 0;
}

AccountLeftovers& AccountLeftovers::shared() {
    static AccountLeftovers leftovers;
    return leftovers;
}

AccountLeftovers::AccountLeftovers() : emptiers_(std::make_shared<Registration::Emptiers>()) {}

AccountLeftovers::Registration AccountLeftovers::whenAccountEnds(AccountLeftover what, void (*empty)()) {
    return registered(what, empty);
}

AccountLeftovers::Registration AccountLeftovers::registered(AccountLeftover what,
                                                            std::function<void()> empty) {
    const std::uint64_t id = emptiers_->nextId++;
    emptiers_->byId.emplace(id, Registration::Emptiers::Entry{what, std::move(empty)});
    return Registration(emptiers_, id);
}

void AccountLeftovers::forgetAll() {
    const auto defaults = os::UserDefaults::standard();
    for (const std::string_view key : kStandardDefaultsKeys) {
        defaults->removeObjectForKey(std::string(key));
    }
    // An emptier may register others (for the next session: not this end's) or let go of them (a screen it
    // empties may go, and its registration with it): each turn looks its registration up again, and one
    // withdrawn before its turn does not run.
    std::vector<std::uint64_t> standing;
    standing.reserve(emptiers_->byId.size());
    for (const auto& entry : emptiers_->byId) {
        standing.push_back(entry.first);
    }
    for (const std::uint64_t id : standing) {
        const auto found = emptiers_->byId.find(id);
        if (found == emptiers_->byId.end()) {
            continue;
        }
        // The step may release its own registration while it runs.
        const std::function<void()> empty = found->second.empty;
        empty();
    }
}

}  // namespace lumesca
