// The account road: verifying an account, logging in, registering, joining a class, opening the service.

#include <fmt/format.h>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/SessionExpiry.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/os/Bundle.h"
#include "platform/os/Device.h"

namespace lumesca {
namespace {

using enum CommandUrl;

// A row describes one request: the command name, the url, where the extra values come from, and
// the fields to send. The number in argument() is a zero-based position in the brace list that the
// matching method hands to runCommand, so row and call have to change together. In
// getItemInfoList, for example, the call passes {type, grade}, and position 1 puts grade under the
// key "grade". The values are all strings, so the compiler cannot notice two that have been
// swapped.
const CommandRow kVerifyAccount{.command = "verifyAccount",
                                .url = Gateway,
                                .extend = ExtendFrom::Empty,
                                .fields = {argument("account", 0)}};
// Ten fields are fed by nine arguments, because imei is a literal and takes up no position. That
// is why network is 7 and term_manufacturer, which follows imei, is 8 and not 9.
const CommandRow kLoginNew{
    .command = "loginNew",
    .url = Gateway,
    .extend = ExtendFrom::Empty,
    .fields = {argument("account", 0), argument("password", 1), argument("login_type", 2),
               argument("user_type", 3), argument("model", 4), argument("os", 5), argument("version", 6),
               argument("network", 7), literal("imei", ""), argument("term_manufacturer", 8)}};
// The registration rows, openEducation and attenQel are wrapped in changing(), while the lookups,
// the code checks and loginNew are plain rows. Keep the wrapper when editing one of these.
const CommandRow kRegisterNew =
    changing({.command = "registerNew",
              .url = Gateway,
              .extend = ExtendFrom::Empty,
              .fields = {argument("tel", 0), argument("code", 1), argument("password", 2)}});
const CommandRow kVerifyClassCode{.command = "verifyClassCode",
                                  .url = Gateway,
                                  .extend = ExtendFrom::Empty,
                                  .fields = {argument("classid", 0)}};
const CommandRow kGetItemInfoList{.command = "getItemInfoList",
                                  .url = Gateway,
                                  .extend = ExtendFrom::Empty,
                                  .fields = {argument("type", 0), argument("grade", 1)}};
const CommandRow kQueryGradeAndClass{.command = "queryGradeAndClass",
                                     .url = Gateway,
                                     .extend = ExtendFrom::Empty,
                                     .fields = {argument("school_id", 0)}};
// Unlike registerInfo further down, this row carries no password, so type, classid and tel sit at
// 2, 3 and 4 here but at 3, 4 and 5 there.
const CommandRow kRegisterInfoNew =
    changing({.command = "registerInfoNew",
              .url = Gateway,
              .extend = ExtendFrom::Empty,
              .fields = {argument("name", 0), argument("itemid", 1), argument("type", 2),
                         argument("classid", 3), argument("tel", 4)}});
// This shares its command name and its four keys with kVerifyCode; only the positions differ. Here
// code is argument 2, there it is argument 0. The command string therefore does not identify a
// row, and using one row with the other's argument list would send a telephone number under
// "code".
const CommandRow kVerifySecondParentCode{
    .command = "verifyCode",
    .url = Gateway,
    .extend = ExtendFrom::Empty,
    .fields = {argument("tel", 0), argument("phone", 1), argument("code", 2), argument("classid", 3)}};
const CommandRow kRegisterSecondParent =
    changing({.command = "registerSecondParent",
              .url = Gateway,
              .extend = ExtendFrom::Empty,
              .fields = {argument("name", 0), argument("itemid", 1), argument("type", 2),
                         argument("classid", 3), argument("tel", 4), argument("phone", 5)}});
// No fields are listed, so the matching method passes an empty argument list; the same holds for
// getCorvathCity. Both take their extra values from Defaults rather than Empty, as do
// getSchoolList, openEducation and isOtherNet.
const CommandRow kGetClassStatus{.command = "getClassStatus", .url = Gateway, .extend = ExtendFrom::Defaults};
const CommandRow kGetCorvathCity{.command = "getCorvathCity", .url = Gateway, .extend = ExtendFrom::Defaults};
const CommandRow kGetSchoolList{.command = "getSchoolList",
                                .url = Gateway,
                                .extend = ExtendFrom::Defaults,
                                .fields = {argument("city_id", 0), argument("info", 1)}};
// The keys here are spelled class_id and school_id, whereas the registration rows use classid. The
// spelling is part of the request, so don't unify it across rows.
const CommandRow kOpenEducation =
    changing({.command = "openEducation",
              .url = Gateway,
              .extend = ExtendFrom::Defaults,
              .fields = {argument("city_id", 0), argument("school_id", 1), argument("grade_id", 2),
                         argument("class_id", 3), argument("relationship_id", 4), argument("childname", 5),
                         argument("phone", 6)}});
const CommandRow kIsOtherNet{.command = "isOtherNet",
                             .url = Gateway,
                             .extend = ExtendFrom::Defaults,
                             .fields = {argument("phone", 0)}};
const CommandRow kVerifyPhone{
    .command = "verifyPhone",
    .url = Gateway,
    .extend = ExtendFrom::Empty,
    .fields = {argument("tel", 0), argument("code", 1), argument("type", 2), argument("classid", 3)}};
// The password is argument 2, between itemid and type, which matches the parameter order of the
// registerInfo method and not that of registerInfoNew.
const CommandRow kRegisterInfo =
    changing({.command = "registerInfo",
              .url = Gateway,
              .extend = ExtendFrom::Empty,
              .fields = {argument("name", 0), argument("itemid", 1), argument("password", 2),
                         argument("type", 3), argument("classid", 4), argument("tel", 5)}});
// The positions follow the verifyCode method, which takes the code first: {code, tel, phone,
// classId}.
const CommandRow kVerifyCode{
    .command = "verifyCode",
    .url = Gateway,
    .extend = ExtendFrom::Empty,
    .fields = {argument("code", 0), argument("tel", 1), argument("phone", 2), argument("classid", 3)}};
const CommandRow kGetExveInfo{.command = "getExveInfo",
                              .url = Gateway,
                              .extend = ExtendFrom::Empty,
                              .fields = {argument("regist_tel", 0)}};
const CommandRow kAttenQel = changing({.command = "attenQel",
                                       .url = Gateway,
                                       .extend = ExtendFrom::Empty,
                                       .fields = {argument("tel", 0), argument("studentid", 1)}});

}  // namespace

// Builds the single comma-separated value that loginNew sends as term_manufacturer. Device, bundle
// and network values are read anew on every call, so the text reflects the state at the moment of
// login.
std::string HttpConnctionManager::termManufacturer() const {
    const os::Device& device = os::Device::current();
    // The order is model, system version, the fixed i01, app version, network type. With model
    // "M", system 17.0, app 2.3 and network "wifi" the result is "M,17.0,i01,2.3,wifi". When
    // netType_ holds nothing the last part is empty but its comma stays, giving "M,17.0,i01,2.3,",
    // so the number of separators doesn't depend on the network being known.
    return fmt::format("{},{},i01,{},{}", device.model(), device.systemVersion(),
                       os::Bundle::main().shortVersion(), netType_.value_or(std::string()));
}

void HttpConnctionManager::verifyLoginAccount_successedBlock_failedBolck(const std::string& account,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kVerifyAccount, {account}, std::move(success), std::move(failure));
}

// The caller supplies the first four values and the remaining five are gathered here. pwdCode goes
// into the password field unchanged, so whatever form the server expects must already have been
// applied by the caller. This is the one method in the group that wraps the success block instead
// of passing it straight on.
void HttpConnctionManager::loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
    const std::string& account, const std::string& pwdCode, const std::string& loginType,
    const std::string& userType, SuccessBlock success, FailedBlock failure) {
    const os::Device& device = os::Device::current();
    // The os value joins name and version with no separator, so "iOS" and "17.0" become "iOS17.0";
    // termManufacturer uses the version alone. The callback captures its own copy of expiry_
    // instead of this, so handling the reply does not touch the manager.
    runCommand(
        kLoginNew,
        {account, pwdCode, loginType, userType, device.model(), device.systemName() + device.systemVersion(),
         os::Bundle::main().shortVersion(), netType_.value_or(std::string()), termManufacturer()},
        [expiry = expiry_, success = std::move(success)](const nlohmann::json& reply) {
            // The server may hand the new session a token it has used before; its expiry must still be told.
            if (isReplySuccess(reply)) {
                // This has to come before success(reply): requests that the caller starts from its
                // block then already run with the old reports forgotten. A reply that
                // isReplySuccess rejects leaves them in place, and so does the failure path.
                expiry->forgetReportedTokens();
            }
            // The block may be empty, in which case a good login still clears the reported tokens.
            // It also receives replies that did not pass isReplySuccess, so the caller has to look
            // at the status itself before treating the user as logged in.
            if (success) {
                success(reply);
            }
        },
        std::move(failure));
}

// Callers pass the password as typed, because the digest is made here.
void HttpConnctionManager::registerNewWithTel_code_password_successedBlock_failedBolck(
    const std::string& tel, const std::string& code, const std::string& password, SuccessBlock success,
    FailedBlock failure) {
    // Hashing beforehand as well would register the digest of a digest. registerInfo, by contrast,
    // forwards its password argument as it is.
    runCommand(kRegisterNew, {tel, code, SkolvaEncrypt::Skolvamd5(password)}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::verifyClassCode_successedBlock_failedBlock(const std::string& classCode,
                                                                      SuccessBlock success,
                                                                      FailedBlock failure) {
    runCommand(kVerifyClassCode, {classCode}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getItemInfoList_Grade_successedBlock_failedBlock(const std::string& type,
                                                                            const std::string& grade,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure) {
    runCommand(kGetItemInfoList, {type, grade}, std::move(success), std::move(failure));
}

void HttpConnctionManager::queryGradeAndClassWithSchool_id_successedBlock_failedBolck(
    const std::string& schoolId, SuccessBlock success, FailedBlock failure) {
    runCommand(kQueryGradeAndClass, {schoolId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::registerInfoNewWithName_itemid_type_classid_tel_successedBlock_failedBolck(
    const std::string& name, const std::string& itemId, const std::string& type, const std::string& classId,
    const std::string& tel, SuccessBlock success, FailedBlock failure) {
    runCommand(kRegisterInfoNew, {name, itemId, type, classId, tel}, std::move(success), std::move(failure));
}

// Sends the command verifyCode, not one of its own, with the code as third argument.
// verifyCode_Tel_Phone_ClassId reaches the same command with the code first.
void HttpConnctionManager::verifySecondParentCodeWithTel_phone_code_classid_successedBlock_failedBolck(
    const std::string& tel, const std::string& phone, const std::string& code, const std::string& classId,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kVerifySecondParentCode, {tel, phone, code, classId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::
    registerSecondParentWithName_itemid_type_classid_tel_phone_successedBlock_failedBolck(
        const std::string& name, const std::string& itemId, const std::string& type,
        const std::string& classId, const std::string& tel, const std::string& phone, SuccessBlock success,
        FailedBlock failure) {
    runCommand(kRegisterSecondParent, {name, itemId, type, classId, tel, phone}, std::move(success),
               std::move(failure));
}

// The empty list fits a row without fields; adding an argument() to that row means adding a value
// here too.
void HttpConnctionManager::getClassStatus_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetClassStatus, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getCorvathCityWithsuccessBlock_failedBolck(SuccessBlock success,
                                                                      FailedBlock failure) {
    runCommand(kGetCorvathCity, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getSchoolListWithCityID_Info_successBlock_failedBolck(const std::string& cityId,
                                                                                 const std::string& info,
                                                                                 SuccessBlock success,
                                                                                 FailedBlock failure) {
    runCommand(kGetSchoolList, {cityId, info}, std::move(success), std::move(failure));
}

// Seven strings in a row are easy to mix up at the call site. Their order is that of positions 0
// to 6 in kOpenEducation, ending with the child's name and then the phone.
void HttpConnctionManager::
    openEducationWithCityid_Schoolid_Gradeid_Classid_Relationshipid_Childname_Phone_successBlock_failedBolck(
        const std::string& cityId, const std::string& schoolId, const std::string& gradeId,
        const std::string& classId, const std::string& relationshipId, const std::string& childName,
        const std::string& phone, SuccessBlock success, FailedBlock failure) {
    runCommand(kOpenEducation, {cityId, schoolId, gradeId, classId, relationshipId, childName, phone},
               std::move(success), std::move(failure));
}

// The number is not examined locally, whatever its format: it is sent as isOtherNet, and the
// verdict is in the reply given to success.
void HttpConnctionManager::JudgePhoneStringWithPhoneNum_successBlock_failedBolck(const std::string& phone,
                                                                                 SuccessBlock success,
                                                                                 FailedBlock failure) {
    runCommand(kIsOtherNet, {phone}, std::move(success), std::move(failure));
}

void HttpConnctionManager::verifyPhone_Code_Type_Class_successedBlock_failedBlock(
    const std::string& tel, const std::string& code, const std::string& type, const std::string& classId,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kVerifyPhone, {tel, code, type, classId}, std::move(success), std::move(failure));
}

// The password is the third argument and is sent as received, so the caller decides its form.
void HttpConnctionManager::registerInfo_ItemId_Password_Type_ClassId_Tel_successedBlock_failedBlock(
    const std::string& name, const std::string& itemId, const std::string& password, const std::string& type,
    const std::string& classId, const std::string& tel, SuccessBlock success, FailedBlock failure) {
    runCommand(kRegisterInfo, {name, itemId, password, type, classId, tel}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::verifyCode_Tel_Phone_ClassId_successedBlock_failedBlock(
    const std::string& code, const std::string& tel, const std::string& phone, const std::string& classId,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kVerifyCode, {code, tel, phone, classId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getExveInfo_successedBlock_failedBlock(const std::string& registTel,
                                                                  SuccessBlock success, FailedBlock failure) {
    runCommand(kGetExveInfo, {registTel}, std::move(success), std::move(failure));
}

// Only the telephone number and the student id are sent; the row adds no literal values.
void HttpConnctionManager::attenQel_StudentId_successedBlock_failedBlock(const std::string& tel,
                                                                         const std::string& studentId,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kAttenQel, {tel, studentId}, std::move(success), std::move(failure));
}

}  // namespace lumesca
