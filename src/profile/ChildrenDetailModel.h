#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One child of the user as the personal-detail reply lists it under "students". Three fields come from the
// child's own map, five from its nested "studentExtend" map. A field the reply lacks (missing, null, empty
// or of another type) is the empty text.
class ChildrenDetailModel : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string childrenId;       // "id"
    std::string childrenName;     // "name"
    std::string childrenPicture;  // "picture": the avatar address
    std::string educationSystem;  // "studentExtend" → "eductionalystme"
    std::string gradeType;        // "studentExtend" → "gradeType"
    std::string gradename;        // "studentExtend" → "gradename"
    std::string schoolName;       // "studentExtend" → "schoolName"
    std::string schoolId;         // "studentExtend" → "schoolId"
};

}  // namespace lumesca
