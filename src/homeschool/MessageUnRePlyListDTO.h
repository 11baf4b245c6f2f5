#pragma once

#include "homeschool/MessageMemberDTO.h"

namespace lumesca {

// One member row of the "getMessageUnRePlyList" reply; `flag` "1" means the member has replied.
class MessageUnRePlyListDTO : public MessageMemberDTO {};

}  // namespace lumesca
