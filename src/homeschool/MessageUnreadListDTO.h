#pragma once

#include "homeschool/MessageMemberDTO.h"

namespace lumesca {

// One member row of the "getMessageUnreadList" reply; `flag` "1" means the member has read the message.
class MessageUnreadListDTO : public MessageMemberDTO {};

}  // namespace lumesca
