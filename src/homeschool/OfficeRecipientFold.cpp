#include "homeschool/OfficeRecipientFold.h"

#include "contacts/Friend.h"
#include "foundation/ValueText.h"
#include "homeschool/FriendGroup.h"
#include "homeschool/SendOfficeMessageViewController.h"

namespace lumesca {
namespace {

const std::vector<std::shared_ptr<Friend>>& officeFoldMembersOf(const RecipientMembersByGroup& map,
                                                                const std::string& groupId) {
    static const std::vector<std::shared_ptr<Friend>> kNone;
    const auto found = map.find(groupId);
    return found == map.end() ? kNone : found->second;
}

void officeFoldAppend(std::string& list, std::string_view item) {
    if (!list.empty()) {
        list += ',';
    }
    list += item;
}

}  // namespace

OfficeRecipientFold OfficeRecipientFold::of(const RecipientMembersByGroup& chosen, const RecipientMembersByGroup& all,
                                            const std::vector<std::shared_ptr<FriendGroup>>& groups) {
    OfficeRecipientFold fold;
    std::string groupNames;
    std::string memberNames;
    const auto addMembers = [&fold](const FriendGroup& group, const std::vector<std::shared_ptr<Friend>>& members,
                                    std::string* names) {
        const std::string type = textForm(group.group_type);
        for (const auto& member : members) {
            if (!member) {
                continue;
            }
            officeFoldAppend(fold.userIds, member->userId);
            officeFoldAppend(fold.userGroupIds, group.group_id);
            officeFoldAppend(fold.userGroupTypes, type);
            if (names) {
                officeFoldAppend(*names, member->name);
            }
        }
    };
    for (const auto& group : groups) {
        if (!group) {
            continue;
        }
        const auto& picked = officeFoldMembersOf(chosen, group->group_id);
        const auto& members = officeFoldMembersOf(all, group->group_id);
        if (picked.size() != members.size()) {
            addMembers(*group, picked, &memberNames);
            continue;
        }
        if (members.empty() && !group->isSelectAll) {
            continue;
        }
        if (!members.empty() && groupNames.empty() &&
            group->group_name == SendOfficeMessageViewController::kSchoolWideGroupName) {
            addMembers(*group, picked, nullptr);
            groupNames = group->group_name;
            continue;
        }
        officeFoldAppend(groupNames, group->group_name);
        officeFoldAppend(fold.groupIds, group->group_id);
        officeFoldAppend(fold.groupTypes, textForm(group->group_type));
    }
    fold.names = std::move(groupNames);
    if (!memberNames.empty()) {
        officeFoldAppend(fold.names, memberNames);
    }
    return fold;
}

}  // namespace lumesca
