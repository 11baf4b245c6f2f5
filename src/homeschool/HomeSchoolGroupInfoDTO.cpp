/*
 * Turns the JSON of a group reply into records, the group decoding its members through their own
 * `encodeFromDictionary`. A value that is not an object leaves a record as it was.
 */
#include "homeschool/HomeSchoolGroupInfoDTO.h"

#include <nlohmann/json.hpp>

#include "homeschool/OfficeMessageGroupInfoDTO.h"

namespace lumesca {

void HomeSchoolGroupListInfoDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    userId = textForKey(dictionary, "Id");
    userName = textForKey(dictionary, "name");
    userHeadImage = textForKey(dictionary, "head_image");
    userTel = textForKey(dictionary, "tel");
}

template <class Member>
void GroupInfoRecord<Member>::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    group_id = textForKey(dictionary, "group_id");
    group_name = textForKey(dictionary, "group_name");
    group_members_count = textForKey(dictionary, "group_members_count");
    // Decoded into a fresh list and then moved in, so decoding a record again replaces its members
    // instead of adding to them.
    std::vector<std::shared_ptr<Member>> members;
    decodeList(dictionary, "group_members", members);
    group_members = std::move(members);
}

// The template's body is visible only in this .cpp, so each member type used elsewhere needs its
// instantiation here to link.
template class GroupInfoRecord<HomeSchoolGroupListInfoDTO>;
template class GroupInfoRecord<OfficeMessageGroupListInfoDTO>;

}  // namespace lumesca
