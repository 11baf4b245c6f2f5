#pragma once

#include "homeschool/MessageMemberDTO.h"

namespace lumesca {

// One member's read state of a sent message; `flag` "1" means read.
class ReadStatusDTO : public MessageMemberDTO {};

}  // namespace lumesca
