#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/DataBaseModel.h"
#include "profile/ChildrenDetailModel.h"

namespace lumesca {

// The logged-in user as the "findUserMassge" reply describes them: decode the reply's "data" map once with
// encodeFromDictionary, then read. The role and the sex come out as the words the screens show ("教师" or
// "家长", "男" or "女"); every text field the reply lacks is the empty text. Talks to no server and stores
// nothing.
class PersonalDetailModel : public DataBaseModel {
  public:
    static constexpr const char* kTeacherWord = "教师";
    static constexpr const char* kParentWord = "家长";
    static constexpr const char* kMaleWord = "男";
    static constexpr const char* kFemaleWord = "女";

    // Does nothing for a value that is not a map. Children that are not maps are skipped.
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string accountID;        // "accountID"
    std::string auditStatus;      // "auditStatus"
    std::string userType;         // "usertype": "3" gives "家长", any other non-empty value "教师"
    std::string birthday;         // "brith"
    std::string email;            // "email"
    std::string name;             // "name"
    std::string sex;              // "sex": "1" gives "男", any other non-empty value "女"
    std::string userAvatar;       // "useravatar"
    std::string ruf_auditStatus;  // "ruf_auditStatus"
    std::string userPhone;        // "phone"
    std::vector<std::shared_ptr<ChildrenDetailModel>> childrenListArr;  // "students", in reply order
};

}  // namespace lumesca
