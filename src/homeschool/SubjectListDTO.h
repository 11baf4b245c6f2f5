#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One school subject of the "getSubjectList" reply; both fields are the empty text when the reply has no
// value for them.
class SubjectListDTO : public DataBaseModel {
  public:
    // The picker's first row, "any subject", put ahead of the decoded ones.
    static constexpr const char* kAnySubjectId = "0";
    static constexpr const char* kAnySubjectName = "不限";

    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string subjectId;    // "id"
    std::string subjectName;  // "name"
};

}  // namespace lumesca
