#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// A textbook subject with its version and semester, as the library's subject choice once described it.
// Nothing in the application makes one yet.
class EducationSubjectItem {
  public:
    // Fills the version and semester fields from the entries of the same names; the rest keep their
    // defaults. Absent entries leave their field empty; numbers are kept as their decimal text.
    static EducationSubjectItem initWithDic(const nlohmann::json& dic);

    bool isSelected = false;
    int row = 0;
    int item = 0;
    int subjectNum = 0;
    std::string subjectid;
    std::string subjectname;
    std::string ver_id;
    std::string ver_name;
    std::string ver_url;
    std::string semester_id;
    std::string semester_name;
};

}  // namespace lumesca
