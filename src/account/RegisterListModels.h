#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumesca {

// The value under `key` as text (text as is, a number in decimal); the empty text when the dictionary is
// not one, lacks the key or holds null there, so a null name or id never shows or goes out as "<null>".
std::string registerStringForKey(const nlohmann::json& dictionary, std::string_view key);

struct ClassListModel {
    std::string classId;
    std::string name;

    // One class per entry, in order; null, a non-list or an empty list give none.
    static std::vector<ClassListModel> parsingClassListWithList(const nlohmann::json& list);
};

struct GradeListModel {
    std::string gradeId;
    std::string name;
    std::vector<ClassListModel> classList;

    static std::vector<GradeListModel> parsingGradeListWithList(const nlohmann::json& list);
};

// A subject (for teachers) or a relation to the child (for parents).
struct ItemInfoModel {
    std::string infoId;
    std::string infoDesc;

    static std::vector<ItemInfoModel> parsingItemInfoListWithList(const nlohmann::json& list);
};

// The reply to a join request; `studentName` is the caller's, not the server's.
struct RegisterStatusModel {
    std::string status;
    std::string phone;
    std::string agent_name;
    std::string agent_tel;
    std::string studentid;
    std::string studentName;

    static RegisterStatusModel initWithDictionary(const nlohmann::json& dictionary);
};

}  // namespace lumesca
