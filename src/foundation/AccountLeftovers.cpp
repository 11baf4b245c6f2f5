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

AccountLeftovers::Registration AccountLeftovers::whenAccountEnds(AccountLeftover what,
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
    // An emptier may register or release others (a screen it empties may go): run a copy of the list.
    std::vector<std::function<void()>> emptiers;
    emptiers.reserve(emptiers_->byId.size());
    for (const auto& [id, entry] : emptiers_->byId) {
        emptiers.push_back(entry.empty);
    }
    for (const auto& empty : emptiers) {
        empty();
    }
}

}  // namespace lumesca
