// The account's password and name: changing and resetting the password, the older registration and the
// headmaster's password setting, the name-and-picture update, and the version lookup.

#include "api/ApiEndpoints.h"
#include "api/HttpConnctionManager.h"
#include "foundation/Config.h"
#include "foundation/LoginUserUtil.h"

namespace lumesca {
namespace {

using enum CommandUrl;

constexpr const char* kTeacherUserType = "1";
constexpr const char* kParentUserType = "3";

// The account whose password changes is the one logged in when the change is sent: it follows the two
// digests as an argument the row does not send, for the owner of the saved password to write it for.
const CommandRow kUpdatePassword =
    changing({.command = "updatePassword",
              .url = Gateway,
              .fields = {argument("newPassword", 0), argument("oldPassword", 1)}});
const CommandRow kResetPassword = changing({.command = "resetPassword",
                                            .url = Gateway,
                                            .extend = ExtendFrom::Empty,
                                            .fields = {argument("smsCode", 0), argument("account", 1),
                                                       argument("password", 2), argument("user_type", 3)}});
const CommandRow kSetPasswordOffRegister =
    changing({.command = "setPasswordOffRegister",
              .url = Gateway,
              .extend = ExtendFrom::Empty,
              .fields = {argument("smsCode", 0), argument("account", 1), argument("password", 2),
                         argument("term_manufacturer", 3)}});
const CommandRow kRegister =
    changing({.command = "register",
              .url = Gateway,
              .extend = ExtendFrom::Empty,
              .fields = {argument("smsCode", 0), argument("account", 1), argument("password", 2),
                         literal("user_type", kParentUserType)}});
const CommandRow kUpdateNameAndPicture = changing({.command = "updateUserInfo",
                                                   .url = Gateway,
                                                   .primitive = CommandPrimitive::PictureUpload,
                                                   .fields = {argument("nickname", 0)}});

}  // namespace

void HttpConnctionManager::modifyPassword_oldPwd_successedBlock_failedBolck(const std::string& newPassword,
                                                                            const std::string& oldPwd,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure) {
    runCommand(kUpdatePassword, {newPassword, oldPwd, LoginUserUtil::accountOfCurrentLoginer().value_or("")},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::newResetPassword_account_password_successedBlock_failedBolck(
    const std::string& smsCode, const std::string& account, const std::string& password, SuccessBlock success,
    FailedBlock failure, const std::optional<std::string>& userType) {
    // The stored login may be someone else's: a caller that has verified the account passes its type.
    const std::string type =
        userType.value_or(LoginUserUtil::isTeacher() ? kTeacherUserType : kParentUserType);
    runCommand(kResetPassword, {smsCode, account, password, type}, std::move(success), std::move(failure));
}

void HttpConnctionManager::unRegisterAndRecordPasswordByHeadmaster_account_pwd_successedBlock_mfailedBolck(
    const std::string& smsCode, const std::string& account, const std::string& pwd, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kSetPasswordOffRegister, {smsCode, account, pwd, termManufacturer()}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::registerAccount_account_pwd_nickName_successBlock_mfailedBlock(
    const std::string& smsCode, const std::string& account, const std::string& pwd, const std::string&,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kRegister, {smsCode, account, pwd}, std::move(success), std::move(failure));
}

void HttpConnctionManager::modifyNameAndHeadImage_nickName_successBlock_mfailedBlock(
    std::optional<std::string> picture, const std::string& nickName, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kUpdateNameAndPicture, {nickName}, std::move(success), std::move(failure), std::move(picture));
}

void HttpConnctionManager::newCheckVersion_failedBolck(SuccessBlock success, FailedBlock) {
    // A failed lookup reports nothing: the version prompt simply does not appear.
    startGetWith_paragram_successedBlock_failedBolck(
        ApiEndpoints::appStoreLookup(Config::shared().appStoreId()), nullptr, std::move(success), nullptr);
}

}  // namespace lumesca
