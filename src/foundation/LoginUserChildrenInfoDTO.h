#pragma once

#include <string>
#include <string_view>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One child of a parent account, from an element of the login reply's "studentData"; kept in the
// children table of the local database.
class LoginUserChildrenInfoDTO : public DataBaseModel {
  public:
    // Every field from its key; the parent is the logged-in user; the avatar becomes an address on the
    // terminal gateway's shared files.
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    // dtoStringForKey, or the empty text when it gives nothing.
    static std::string getValueFrom_byKey(const nlohmann::json& dictionary, std::string_view key);

    std::string childrenId;       // "id"
    std::string childrenName;     // "name"
    std::string parentId;         // the parent's user id
    std::string childrenpPhone;   // "phone"
    std::string ChildrenSchool;   // "school"
    std::string isActive;         // "isActive"
    std::string remoteId;         // "remoteId"
    std::string className;        // "classname"
    std::string childHeadImgUrl;  // "cavatar" on the gateway's shared files, or empty
    std::string classId;          // "classId"
    std::string kindred;          // "kindred": the parent's relation to the child
    std::string modifyDate;       // "modifydDate"
    std::string schoolName;       // "schoolname"
    std::string sex;              // "sex"
    std::string birthday;         // "birthday"
    std::string gradeid;          // "gradeid"
    std::string gradename;        // "gradename"
};

}  // namespace lumesca
