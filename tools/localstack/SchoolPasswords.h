#pragma once

#include "StackTable.h"

namespace lumesca::localstack {

// What the school's service does with a password it is told: it keeps the digest, and from then on a login
// with any other, the earlier one too, is refused "密码错误".

// "resetPassword" and "setPasswordOffRegister": the number proven by an SMS code gets the password digest
// sent. The stack sends no text message, so whatever code is typed is taken; none at all is refused, and so
// is a number the school does not have.
test::ServerReply schoolResetPassword(const StackRequest& request);

// "updatePassword": the logged-in person's password becomes `newPassword` when `oldPassword` is the one kept;
// any other old password is refused "原密码错误".
test::ServerReply schoolUpdatePassword(const StackRequest& request);

// "register": as "registerNew", with the number in `account` and the code in `smsCode`.
test::ServerReply schoolRegister(const StackRequest& request);

}  // namespace lumesca::localstack
