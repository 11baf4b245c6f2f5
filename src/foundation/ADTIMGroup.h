#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/ADTIMContacter.h"

namespace lumesca {

// One chat group: a class, or a group the user made.
class ADTIMGroup {
  public:
    // Loads the members stored for m_strGroupId into m_arrMember.
    void getMemberArray();

    std::string m_strGroupId;  // chat id: "1034" followed by the class id
    std::string m_strId;
    std::string m_strGroupName;
    std::string m_strSchoolName;
    std::string m_strRole;  // the user's role in the group
    std::string m_strType;
    std::vector<std::shared_ptr<ADTIMContacter>> m_arrMember;
    bool m_isHasShortDn = false;  // members have short numbers
    int m_msgType = 0;            // 1 on entries that open the class space
    std::string m_strNewClassId;  // the class id of the newer class system
    std::string m_stuNum;         // number of students
};

}  // namespace lumesca
