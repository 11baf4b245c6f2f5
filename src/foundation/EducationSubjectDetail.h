/*
 * Holds two texts and a JSON value that starts as an empty array, not null.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace lumesca {

struct EducationSubjectDetail {
    std::string subjectid;
    nlohmann::json subjectlist = nlohmann::json::array();
    std::string subjectname;
};

}  // namespace lumesca
