#pragma once

#include "homeschool/MessageMemberDTO.h"

namespace lumesca {

// One member's reply state of a sent message; `flag` "1" means replied.
class ReplyStatusDTO : public MessageMemberDTO {};

}  // namespace lumesca
