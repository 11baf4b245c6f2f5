#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One member of a group reply, every text the empty text when the reply lacks it.
class HomeSchoolGroupListInfoDTO : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string userId;         // "Id"
    std::string userName;       // "name"
    std::string userHeadImage;  // "head_image"
    std::string userTel;        // "tel"
};

// One group of a group reply with its members in reply order; a member list that is missing, not a list or
// empty gives no members.
template <class Member>
class GroupInfoRecord : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string group_id;
    std::string group_name;
    std::string group_members_count;
    std::vector<std::shared_ptr<Member>> group_members;
};

// A class group of "getHomeSchoolGroupInfo".
class HomeSchoolGroupInfoDTO : public GroupInfoRecord<HomeSchoolGroupListInfoDTO> {};

}  // namespace lumesca
