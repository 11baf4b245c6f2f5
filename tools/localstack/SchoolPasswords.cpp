/*
 * Sets passwords on two paths and hands registration on to the shared joining code. A reset finds
 * the account by the number sent, while an update starts from the session's user and compares the
 * old digest with the one kept. Both store the new digest just as it was sent, and only after all
 * their checks, so a refusal changes nothing.
 */
#include "SchoolPasswords.h"

#include <string>

#include "SchoolJoining.h"
#include "SchoolReplies.h"
#include "SchoolStore.h"

namespace lumesca::localstack {
namespace {

test::ServerReply schoolPasswordTaken(const std::string& message) {
    return test::ServerReply::encrypted({{"result", "1"}, {"ret", "0"}, {"msg", message}});
}

}  // namespace

test::ServerReply schoolResetPassword(const StackRequest& request) {
    const auto& call = request.call;
    const std::string number = call.field("account").value_or("");
    const std::string digest = call.field("password").value_or("");
    if (call.field("smsCode").value_or("").empty()) {
        return schoolRefusal("请输入验证码");
    }
    if (digest.empty()) {
        return schoolRefusal("请输入6-20位字母或数字组合密码");
    }
    // Asked first so that an unknown number gets a refusal with a message, while a failed write
    // below gives HTTP 500.
    if (!request.school.store.accountNamed(number)) {
        return schoolRefusal("帐号不存在");
    }
    if (!request.school.store.setPassword(number, digest)) {
        return test::ServerReply::httpError(500);
    }
    return schoolPasswordTaken("密码设置成功");
}

test::ServerReply schoolUpdatePassword(const StackRequest& request) {
    const auto& call = request.call;
    const auto account = request.school.store.accountOfUser(request.userId);
    const std::string digest = call.field("newPassword").value_or("");
    // An account with no digest kept is refused even when the old password sent is empty. A
    // missing "oldPassword" is refused too, since an empty optional never equals a string.
    if (!account || account->passwordDigest.empty() || call.field("oldPassword") != account->passwordDigest) {
        return schoolRefusal("原密码错误");
    }
    if (digest.empty()) {
        return schoolRefusal("新密码不能为空！");
    }
    if (!request.school.store.setPassword(account->account, digest)) {
        return test::ServerReply::httpError(500);
    }
    return schoolPasswordTaken("修改成功");
}

test::ServerReply schoolRegister(const StackRequest& request) {
    return schoolRegisterNumber(request, "account", "smsCode");
}

}  // namespace lumesca::localstack
