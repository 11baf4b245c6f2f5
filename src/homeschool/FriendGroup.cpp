#include "homeschool/FriendGroup.h"

#include "contacts/Friend.h"
#include "foundation/DataGetters.h"

namespace lumesca {

std::shared_ptr<FriendGroup> FriendGroup::friendGroupWithDict(const nlohmann::json& dictionary) {
    auto group = std::make_shared<FriendGroup>();
    group->initWithDict(dictionary);
    return group;
}

void FriendGroup::initWithDict(const nlohmann::json& dictionary) {
    group_id = dtoStringForKey(dictionary, "group_id").value_or("");
    group_name = dtoStringForKey(dictionary, "group_name").value_or("");
    group_members_count = dtoStringForKey(dictionary, "group_members_count").value_or("");
    const bool isMap = dictionary.is_object();
    // A null type is no type: it would go out in the recipient lists as "<null>".
    group_type = isMap && dictionary.contains("group_type") && !dictionary.at("group_type").is_null()
                     ? dictionary.at("group_type")
                     : nlohmann::json("");
    group_members.clear();
    // A member list that is not a list, and members that are not maps, are skipped rather than trusted.
    if (const auto members = dtoArrayForKey(dictionary, "group_members")) {
        for (const auto& member : *members) {
            if (member.is_object()) {
                group_members.push_back(Friend::friendWithDict(member));
            }
        }
    }
}

}  // namespace lumesca
