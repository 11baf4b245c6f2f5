// The oldest account commands: the device and Skolva logins, grade subjects, a question, the file host's
// group list and an attachment upload.

#include "api/HttpConnctionManager.h"
#include "foundation/Config.h"
#include "foundation/DES3Util.h"
#include "foundation/GlobalData.h"

namespace lumesca {
namespace {

using enum CommandUrl;

// Names no server of its own in the original, which sent it wherever the client last pointed; the API server
// is where the other "Tarnwellapi/api/" logins live.
const CommandRow kAccountDeviceLogin{
    .command = "advancedLogin",
    .url = ApiServer,
    .extend = ExtendFrom::Empty,
    .origin = OriginKind::None,
    .commandType = CommandTypeField::Omitted,
    .fields = {argument("account", 0), argument("password", 1), argument("role_pw", 2),
               literal("term_type", "2"), argument("term_manufacturer", 3), literal("term_system", "ios"),
               argument("classid_pw_default", 4)},
    .path = "Tarnwellapi/api/advancedLogin"};
// The role is named in the row as a stored value under kLoginRoleKey, so it takes no argument
// position and province follows password directly at index 2. startLogin instead reads the same
// key itself and passes the role as an argument.
const CommandRow kAccountSkolvaLogin{.command = "skolva/login",
                                     .url = ApiServer,
                                     .extend = ExtendFrom::Empty,
                                     .origin = OriginKind::None,
                                     .commandType = CommandTypeField::Omitted,
                                     .fields = {argument("account", 0), argument("password", 1),
                                                storedValue("role", kLoginRoleKey), argument("province", 2)},
                                     .path = "Tarnwellapi/api/skolva/login"};
// The single field id takes the gradeId of getGradeSubject at position 0.
const CommandRow kAccountGradeSubject =
    pathCommand(LegacyServer, "Tarnwell/interfaces/question/getgradesubject", {argument("id", 0)});
// The command name, "sendquestion", differs from the last part of the path, "addquestion". Each is
// set separately, so neither can be derived from the other. Index 0 is the user id, which the
// method supplies ahead of the caller's four values.
const CommandRow kAccountAddQuestion =
    changing({.command = "sendquestion",
              .url = LegacyServer,
              .extend = ExtendFrom::Defaults,
              .fields = {argument("userid", 0), argument("grade", 1), argument("subject", 2),
                         argument("targetfriends", 3), argument("content", 4)},
              .path = "Tarnwell/interfaces/question/addquestion"});
// Only the token comes from the call, hence index 0 although it stands last among the fields. The
// other four are constants; userid and groupid are given as empty text, so the request does not
// name the user or a group.
const CommandRow kAccountGroupList{
    .command = "group/grouplist",
    .url = FileHost,
    .extend = ExtendFrom::None,
    .origin = OriginKind::None,
    .commandType = CommandTypeField::Omitted,
    .fields = {literal("province", "Corvath"), literal("userid", ""), literal("groupid", ""),
               literal("type", "0"), argument("token", 0)},
    .path = "group/grouplist"};
// Differs from kAccountAudioAttachment in the primitive alone: server, path and command are the
// same. A change to the address has to be made in both rows. There are no fields, as the file
// travels outside the argument list.
const CommandRow kAccountPictureAttachment = changing({.command = "upload",
                                                       .url = LegacyServer,
                                                       .primitive = CommandPrimitive::AttachmentPictureUpload,
                                                       .extend = ExtendFrom::Defaults,
                                                       .commandType = CommandTypeField::Omitted,
                                                       .path = "Tarnwellapi/api/upload"});
const CommandRow kAccountAudioAttachment = changing({.command = "upload",
                                                     .url = LegacyServer,
                                                     .primitive = CommandPrimitive::AttachmentAudioUpload,
                                                     .extend = ExtendFrom::Defaults,
                                                     .commandType = CommandTypeField::Omitted,
                                                     .path = "Tarnwellapi/api/upload"});

}  // namespace

// The connection check runs before anything is read or encrypted. pwd is passed on exactly as
// received, while the account and role go through DES3Util::encrypt here, so callers must hand
// over the account in plain form and the password in the form that is to be sent.
void HttpConnctionManager::startLogin_pwd_successedBlock_failedBolck(const std::string& account,
                                                                     const std::string& pwd,
                                                                     SuccessBlock success,
                                                                     FailedBlock failure) {
    checkNetConnected();
    // The role is read from disk at each login, so a role stored since the last attempt is used.
    // An empty result becomes "1": a stored "2" is sent as "2", nothing stored as "1". This has to
    // happen before the encryption below.
    std::string role = GlobalData::getDisk(std::string(kLoginRoleKey));
    if (role.empty()) {
        role = "1";
    }
    // The list follows the row's indexes 0 to 4: account, password, role_pw, term_manufacturer,
    // classid_pw_default. The last has no counterpart among the method's parameters and is built
    // from an empty text.
    runCommand(
        kAccountDeviceLogin,
        {DES3Util::encrypt(account), pwd, DES3Util::encrypt(role), termManufacturer(), DES3Util::encrypt("")},
        std::move(success), std::move(failure));
}

void HttpConnctionManager::skolvaLogin_pwd_proviceId_successedBlock_failedBolck(const std::string& account,
                                                                                const std::string& pwd,
                                                                                const std::string& proviceId,
                                                                                SuccessBlock success,
                                                                                FailedBlock failure) {
    // Account and password go into the list as they came, without the encryption that startLogin
    // applies to its account and role. This method adds no fallback for the stored role either.
    runCommand(kAccountSkolvaLogin, {account, pwd, proviceId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getGradeSubject_successedBlock_failedBolck(const std::string& gradeId,
                                                                      SuccessBlock success,
                                                                      FailedBlock failure) {
    runCommand(kAccountGradeSubject, {gradeId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::addQuestion_subject_targetfriends_content_successedBlock_failedBolck(
    const std::string& grade, const std::string& subject, const std::string& targetfriends,
    const std::string& content, SuccessBlock success, FailedBlock failure) {
    // The user id is read from disk for this call and put first, which shifts the caller's values
    // by one: grade is index 1, subject 2, targetfriends 3 and content 4.
    runCommand(kAccountAddQuestion,
               {GlobalData::getDisk(GlobalData::kUserIdKey), grade, subject, targetfriends, content},
               std::move(success), std::move(failure));
}

// The unnamed string is not used. The one argument is the token from Config, read at call time, so
// the request is the same for every value a caller passes.
void HttpConnctionManager::getContacts_successedBlock_failedBolck(const std::string&, SuccessBlock success,
                                                                  FailedBlock failure) {
    runCommand(kAccountGroupList, {Config::shared().groupListToken()}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::uploadAttachment_isPictureType_successedBlock_failedBolck(
    std::optional<std::string> file, bool isPicture, SuccessBlock success, FailedBlock failure) {
    // The argument list is empty because neither row has fields; the file goes in runCommand's
    // separate last parameter. It is optional and is moved on without a check, so an absent file
    // reaches runCommand as absent.
    runCommand(isPicture ? kAccountPictureAttachment : kAccountAudioAttachment, {}, std::move(success),
               std::move(failure), std::move(file));
}

}  // namespace lumesca
