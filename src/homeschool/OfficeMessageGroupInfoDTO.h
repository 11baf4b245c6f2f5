#pragma once

#include "homeschool/HomeSchoolGroupInfoDTO.h"

namespace lumesca {

// The office groups of "getOfficeGroupInfo" come in the same shape as the class groups.
class OfficeMessageGroupListInfoDTO : public HomeSchoolGroupListInfoDTO {};

class OfficeMessageGroupInfoDTO : public GroupInfoRecord<OfficeMessageGroupListInfoDTO> {};

}  // namespace lumesca
