/*
 * Pairs a subject's id and name with a selection mark, initially off.
 */
#pragma once

#include <string>

namespace lumesca {

struct ADTSelectSubjectInfo {
    std::string m_strSubjectId;
    std::string m_strSubjectName;
    bool m_isSelected = false;
};

}  // namespace lumesca
