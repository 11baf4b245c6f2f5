/*
 * Keeps one listener per command and, for rows marked as changes, wraps the caller's two callbacks
 * so that the listener hears the answer before the page does. `own` has to run before `bind`,
 * which looks the command up at that moment; a change without a listener keeps its callbacks as
 * they were.
 */
#include "api/ChangeOwners.h"

#include <memory>
#include <utility>

#include "foundation/Log.h"

namespace lumesca {

// Built on first use, so registrations made during static initialisation of other source files
// find it ready.
ChangeOwners& ChangeOwners::shared() {
    static ChangeOwners owners;
    return owners;
}

bool ChangeOwners::own(std::string_view command, Owner owner) {
    if (!owner || owners_.count(command) != 0) {
        LOG_ERROR("change command {} has an owner already", command);
        return false;
    }
    owners_.emplace(std::string(command), std::move(owner));
    return true;
}

void ChangeOwners::bind(const CommandRow& row, const CommandArguments& arguments, SuccessBlock& success,
                        FailedBlock& failure) {
    if (row.effect != CommandEffect::Changes) {
        return;
    }
    const auto found = owners_.find(row.command);
    if (found == owners_.end()) {
        return;
    }
    // Both callbacks share the owner and the arguments; the client calls one of them, once.
    const auto owner = std::make_shared<const Owner>(found->second);
    // Copied because the answer comes after `bind` has returned, when the caller's vector may be
    // gone.
    const auto asked = std::make_shared<const CommandArguments>(arguments);
    success = [owner, asked, page = std::move(success)](const nlohmann::json& reply) {
        (*owner)(ChangeAnswer{*asked, &reply, nullptr});
        if (page) {
            page(reply);
        }
    };
    failure = [owner, asked, page = std::move(failure)](const ApiOperationPtr& operation,
                                                        const ApiError& error) {
        (*owner)(ChangeAnswer{*asked, nullptr, &error});
        if (page) {
            page(operation, error);
        }
    };
}

}  // namespace lumesca
