#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// The recipients and subject of the last message of one send kind that went out, so that the next
// composer of that kind opens with them. Never decoded from a reply.
class HomeAndSchoolSendInfoDTO : public DataBaseModel {
  public:
    std::string userIds;         // chosen member ids, comma-joined
    std::string userNames;       // recipient display text
    std::string classroomIds;    // chosen class ids, comma-joined
    std::string classroomNames;  // display text of the chosen classes
    std::string groupTypeIds;    // office group ids
    std::string userGroupTypes;  // office member group types
    std::string groupTypes;      // office group types
    std::string sendType;        // the composer's send kind: "ZY", "TZ", "DP" or "BGDX"
    std::string subjectiveName;
    std::string subjectiveId;
};

}  // namespace lumesca
