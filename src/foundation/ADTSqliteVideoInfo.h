/*
 * Carries a video's id and label beside those of its parent, all strings that start empty.
 */
#pragma once

#include <string>

namespace lumesca {

struct ADTSqliteVideoInfo {
    std::string m_strId;
    std::string m_strLableId;
    std::string m_strLableName;
    std::string m_strParentId;
    std::string m_strParentLableId;
    std::string m_strParentLableName;
};

}  // namespace lumesca
