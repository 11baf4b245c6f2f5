#pragma once

#include <string>

#include "StackTable.h"

namespace lumesca::localstack {

// What someone who is not in the school yet asks: whether a typed class code names a class, and whether a
// phone number is the carrier's own before the service is opened for it. Neither needs a session: the
// client asks them right after registering, with no token of its own.

// The code a class's members hand on to invite others in (the client shows and sends it as the class's
// "newclassid"). Made from the class id as the classroom lists' "cno" is: "31" gives "310031".
std::string schoolClassCode(const std::string& classId);

// "verifyClassCode": the class and grade the code in `classid` names, or a refusal for a code that names
// no class of the school.
test::ServerReply schoolVerifyClassCode(const StackRequest& request);

// "isOtherNet": every number is the carrier's own ("is_other_net" 0), so the self-service opening follows.
test::ServerReply schoolIsOtherNet(const StackRequest& request);

}  // namespace lumesca::localstack
