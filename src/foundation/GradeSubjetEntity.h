/*
 * Plain record of three texts, each empty until it is set.
 */
#pragma once

#include <string>

namespace lumesca {

struct GradeSubjetEntity {
    std::string gradeValue;
    std::string gradeName;
    std::string subject;
};

}  // namespace lumesca
