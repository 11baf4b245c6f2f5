#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumesca {

class Friend;

// One recipient group as the recipient picker lists it, from a group object of "getHomeSchoolGroupInfo" or
// "getOfficeGroupInfo". `opened` and `isSelectAll` belong to the picker.
class FriendGroup {
  public:
    static std::shared_ptr<FriendGroup> friendGroupWithDict(const nlohmann::json& dictionary);
    void initWithDict(const nlohmann::json& dictionary);

    std::string group_id;
    std::string group_name;
    std::string group_members_count;
    nlohmann::json group_type = "";  // as the reply gives it; null as the empty text
    std::vector<std::shared_ptr<Friend>> group_members;
    bool opened = false;
    bool isSelectAll = false;
};

}  // namespace lumesca
