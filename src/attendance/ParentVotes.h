#pragma once

#include <set>
#include <string>
#include <utility>

#include "foundation/AccountScope.h"

namespace lumesca {

struct ChangeAnswer;

// The votes the server counted for the account logged in: by notice and child. It hears every answer of
// "sendVote", whichever page asked and whether or not the vote page still shows, and announces each vote
// counted, so that the notice shows the vote as answered even when the parent went back before the answer
// came (the notice reloaded as it appeared, before the server counted it). Main thread only.
class ParentVotes {
  public:
    // Posted once the server counted a vote; the user info's "messageId" and "childId" name it.
    static constexpr const char* kVoteCounted = "ParentVoteCounted";

    static ParentVotes& shared();

    bool hasVoted(const std::string& messageId, const std::string& childId) const;

    void heard(const ChangeAnswer& answer);

  private:
    ParentVotes() = default;

    AccountScoped<std::set<std::pair<std::string, std::string>>> counted_{{}};
};

}  // namespace lumesca
