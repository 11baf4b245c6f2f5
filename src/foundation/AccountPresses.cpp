#include "foundation/AccountPresses.h"

#include <iterator>

namespace lumesca {

AccountPresses& AccountPresses::shared() {
    static AccountPresses presses;
    return presses;
}

AccountPresses::AccountPresses()
    : forgetting_(AccountLeftovers::shared().whenAccountEnds(AccountLeftover::ActionPresses,
                                                             [] { shared().byItem_.clear(); })) {}

std::string AccountPresses::keyOf(std::string_view action, std::string_view item) {
    // The action names are the code's own and hold no line break, so no two pairs share a key.
    std::string key(action);
    key += '\n';
    key += item;
    return key;
}

std::optional<OnePress::Press> AccountPresses::press(std::string_view action, std::string_view item,
                                                     std::function<void()> whenFree) {
    // Only presses still out are worth keeping: the rest would grow with every item ever pressed.
    for (auto entry = byItem_.begin(); entry != byItem_.end();) {
        entry = entry->second.isOut() ? std::next(entry) : byItem_.erase(entry);
    }
    return byItem_[keyOf(action, item)].press(std::move(whenFree));
}

bool AccountPresses::isOut(std::string_view action, std::string_view item) const {
    const auto entry = byItem_.find(keyOf(action, item));
    return entry != byItem_.end() && entry->second.isOut();
}

}  // namespace lumesca
