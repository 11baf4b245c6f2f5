/*
 * Keeps a set of notice and child pairs whose vote got a good answer, and posts a notification for
 * each such answer. Answers to "sendVote" reach heard through the registration below, and hasVoted
 * looks the pair up in the set.
 */
#include "attendance/ParentVotes.h"

#include <nlohmann/json.hpp>

#include "api/ChangeOwners.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

LUMESCA_CHANGE_OWNER(parentVotes, "sendVote",
                     [](const ChangeAnswer& answer) { ParentVotes::shared().heard(answer); })

ParentVotes& ParentVotes::shared() {
    static ParentVotes votes;
    return votes;
}

bool ParentVotes::hasVoted(const std::string& messageId, const std::string& childId) const {
    return counted_.get().count({messageId, childId}) != 0;
}

void ParentVotes::heard(const ChangeAnswer& answer) {
    // Counted as the vote page reads its reply: "result" 1, else "ret" 0.
    if (!answer.isGoodReply() || answer.arguments.size() < 3) {
        return;
    }
    // An argument that is not a string becomes an empty id instead of making the JSON getter
    // throw.
    const auto text = [&answer](std::size_t index) {
        const auto& value = answer.arguments[index];
        return value.is_string() ? value.get<std::string>() : std::string();
    };
    const std::string messageId = text(0);
    const std::string childId = text(2);
    auto counted = counted_.get();
    counted.emplace(messageId, childId);
    // Stored before the post, so an observer that asks hasVoted finds the vote. A repeated pair
    // leaves the set unchanged but is announced again.
    counted_.set(std::move(counted));
    os::NotificationCenter::defaultCenter().post(kVoteCounted,
                                                 {{"messageId", messageId}, {"childId", childId}});
}

}  // namespace lumesca
