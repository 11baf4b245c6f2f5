/*
 * Keeps one map for the whole process, from phone number to password; `passwordFor` hands out a
 * copy, which a later `forget` leaves intact.
 */
#include "account/UnansweredRegistrations.h"

namespace lumesca {

UnansweredRegistrations& UnansweredRegistrations::shared() {
    static UnansweredRegistrations instance;
    return instance;
}

void UnansweredRegistrations::resetForTesting() {
    shared() = UnansweredRegistrations{};
}

void UnansweredRegistrations::remember(const std::string& phone, const std::string& password) {
    // `try_emplace` leaves an existing entry alone: "a" then "b" for one number keeps "a" until
    // `forget`.
    passwordByPhone_.try_emplace(phone, password);
}

std::optional<std::string> UnansweredRegistrations::passwordFor(const std::string& phone) const {
    const auto found = passwordByPhone_.find(phone);
    if (found == passwordByPhone_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void UnansweredRegistrations::forget(const std::string& phone) {
    passwordByPhone_.erase(phone);
}

}  // namespace lumesca
