#pragma once

#include <string>

#include "StackTable.h"

namespace lumesca::localstack {

// What someone who is not in the school yet asks: whether a typed class code names a class, whether a
// phone number is the carrier's own before the service is opened for it, and to join a class. None needs a
// session: the client asks them right after registering, with no token of its own.

// The code a class's members hand on to invite others in (the client shows and sends it as the class's
// "newclassid"). Made from the class id as the classroom lists' "cno" is: "31" gives "310031".
std::string schoolClassCode(const std::string& classId);

// "verifyClassCode": the class and grade the code in `classid` names, or a refusal for a code that names
// no class of the school.
test::ServerReply schoolVerifyClassCode(const StackRequest& request);

// "isOtherNet": a number another carrier gave out ("133", "153", "189" first) is another network's
// ("is_other_net" -1), so the SMS ordering tip follows; any other is the carrier's own (0), so the
// self-service opening does.
test::ServerReply schoolIsOtherNet(const StackRequest& request);

// "registerNew": a number with no account registers as a parent with the password digest it sends, and
// logs in with it from then on; a number that has an account already is refused. The stack sends no text
// message, so whatever code the person types is taken; a registration without one is refused.
test::ServerReply schoolRegisterNew(const StackRequest& request);
// The same rules for a registration whose number and code come in the fields named.
test::ServerReply schoolRegisterNumber(const StackRequest& request, const char* numberField,
                                       const char* codeField);

// "registerInfoNew": a parent naming a child of the class (its id, or its code for one who joined with the
// code) whom another parent already has is told so (status "3" and that parent's number in "phone"), and
// asked for the code that parent receives; any other request is kept and accepted.
test::ServerReply schoolRegisterInfoNew(const StackRequest& request);

}  // namespace lumesca::localstack
