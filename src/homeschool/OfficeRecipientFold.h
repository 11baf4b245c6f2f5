#pragma once

#include <memory>
#include <string>
#include <vector>

#include "homeschool/RecipientListViewControllerDelegate.h"

namespace lumesca {

// The recipient picker's choice as an office message carries it: a group chosen completely travels as its
// id and type; of a partly chosen group each chosen member travels with its group's id and type. The
// school-wide group, chosen completely before any group has been taken whole, travels as its members, and
// is named once. Groups are looked up in the picker's maps by `group_id`. Each list holds its items joined
// by ",".
struct OfficeRecipientFold {
    std::string groupIds;
    std::string groupTypes;
    std::string userIds;
    std::string userGroupIds;
    std::string userGroupTypes;
    // The names of the groups taken whole, then those of the members taken singly.
    std::string names;

    static OfficeRecipientFold of(const RecipientMembersByGroup& chosen, const RecipientMembersByGroup& all,
                                  const std::vector<std::shared_ptr<FriendGroup>>& groups);
};

}  // namespace lumesca
