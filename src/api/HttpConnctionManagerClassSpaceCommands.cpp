// Class-space discussion on its own host, contacts and invitations, SMS codes, the version check, the
// class-network plan, featured articles and the report of a call placed from the contacts.

#include <fmt/format.h>

#include "api/HttpConnctionManager.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/StringMD5.h"
#include "foundation/StringOperations.h"
#include "foundation/Utf16.h"
#include "platform/os/Bundle.h"
#include "platform/os/Clock.h"

namespace lumesca {
namespace {

using enum CommandUrl;
using enum CommandPrimitive;

// Describes requests as constant rows and sends them through thin methods. A row gives the command
// name, the address to use and the fields; the matching method calls runCommand with that row, the
// values in a braced list and the two blocks. A field finds its value by position, so
// argument("content", 1) takes the second entry of the list, and a row and its method have to be
// edited together. The upload methods add the file as a last argument outside the list. Some
// values are worked out here first: the user id inside a contact or call id, the client
// description and the time-based article token.
const CommandRow kGetCVClassSpaceList{
    .command = "getdiscusslist",
    .url = ClassSpace,
    .primitive = UnsignedPost,
    .extend = ExtendFrom::ClassSpaceDES,
    .origin = OriginKind::ClassSpaceCode,
    .fields = {argument("clazz_id", 0), argumentOr("msgid", 1, "0"), literal("page_size", "25")}};
// The discussion goes out as "id", where the row above sends a class as "clazz_id". When the
// caller gave no msgid, argumentOr supplies "0". The page size is fixed at 25, so within one
// discussion msgid is the only thing a caller can vary.
const CommandRow kGetCVDiscussCommentList{
    .command = "getdiscusscommentlist",
    .url = ClassSpace,
    .primitive = UnsignedPost,
    .extend = ExtendFrom::ClassSpaceDES,
    .origin = OriginKind::ClassSpaceCode,
    .fields = {argument("id", 0), argumentOr("msgid", 1, "0"), literal("page_size", "25")}};
const CommandRow kGetCVDiscussForwardList{
    .command = "getdiscussreforwardlist",
    .url = ClassSpace,
    .primitive = UnsignedPost,
    .extend = ExtendFrom::ClassSpaceDES,
    .origin = OriginKind::ClassSpaceCode,
    .fields = {argument("id", 0), argumentOr("msgid", 1, "0"), literal("page_size", "25")}};
// Position 2 is the picture's path as plain text: this command carries no file, and picture data
// goes through kUploadCVPicFile instead. The literal sendorigin uses up no position, so literals
// can be added or moved without renumbering the arguments.
const CommandRow kAddCVDiscuss =
    changing({.command = "adddiscuss",
              .url = ClassSpace,
              .primitive = UnsignedPost,
              .extend = ExtendFrom::ClassSpaceDES,
              .origin = OriginKind::ClassSpaceCode,
              .fields = {argument("clazz_id", 0), argument("content", 1), argument("picpath", 2),
                         argument("username", 3), argument("o_id", 4), literal("sendorigin", "a03")}});
// Differs from kAddCVDiscuss at two positions: 2 is forwardflag in place of picpath, and 4 goes
// out as "id" in place of "o_id". A field list copied from one row to the other would send those
// values under the wrong names.
const CommandRow kAddCVDiscussComment =
    changing({.command = "adddiscusscomment",
              .url = ClassSpace,
              .primitive = UnsignedPost,
              .extend = ExtendFrom::ClassSpaceDES,
              .origin = OriginKind::ClassSpaceCode,
              .fields = {argument("clazz_id", 0), argument("content", 1), argument("forwardflag", 2),
                         argument("username", 3), argument("id", 4), literal("sendorigin", "a03")}});
// The picture is not among the fields; it reaches runCommand as a separate last argument. Unlike
// the other ClassSpace rows, the two uploads set no origin, so they keep the default of
// CommandRow.
const CommandRow kUploadCVPicFile =
    changing({.command = "discusspic",
              .url = ClassSpace,
              .primitive = DirectPictureUpload,
              .extend = ExtendFrom::ClassSpaceDES,
              .fields = {argument("clazz_id", 0), literal("sendorigin", "a03")}});
// Positions follow the braced list in the upload method, not its parameters. The voice data is the
// first parameter there but has no position here, which makes filename 0 and clazz_id 3.
const CommandRow kUploadCVAudioFile =
    changing({.command = "adddiscussfile",
              .url = ClassSpace,
              .primitive = DirectVoiceUpload,
              .extend = ExtendFrom::ClassSpaceDES,
              .fields = {argument("filename", 0), argument("username", 1), argument("o_id", 2),
                         argument("clazz_id", 3), literal("type", "3"), literal("sendorigin", "a03")}});
const CommandRow kPraiseCVDiscuss = changing({.command = "praisediscuss",
                                              .url = ClassSpace,
                                              .primitive = UnsignedPost,
                                              .extend = ExtendFrom::ClassSpaceDES,
                                              .origin = OriginKind::ClassSpaceCode,
                                              .fields = {argument("id", 0), argument("type", 1)}});
const CommandRow kDeleteCVDiscuss = changing({.command = "deletediscuss",
                                              .url = ClassSpace,
                                              .primitive = UnsignedPost,
                                              .extend = ExtendFrom::ClassSpaceDES,
                                              .origin = OriginKind::ClassSpaceCode,
                                              .fields = {argument("id", 0)}});
// Neither primitive nor origin is set, so both keep the defaults of CommandRow, as in the other
// Gateway rows here.
const CommandRow kGetCVContacts{.command = "grouplistnew", .url = Gateway, .extend = ExtendFrom::Defaults};
const CommandRow kInviteContact = changing(
    {.command = "inviteMsg", .url = Gateway, .fields = {argument("userid", 0), argument("usertype", 1)}});
// The only field in these rows that is filled from a JSON value; the rest take text, numbers or
// literals.
const CommandRow kInviteContacts =
    changing({.command = "batchInviteMsg", .url = Gateway, .fields = {recordArray("memberlist", 0)}});
const CommandRow kTempGroupCreate = changing({.command = "tempGroupCreate",
                                              .url = Gateway,
                                              .extend = ExtendFrom::Defaults,
                                              .fields = {argument("groupname", 0), argument("groupids", 1)}});
// Uses ExtendFrom::Empty, where the contact list and the group creation use ExtendFrom::Defaults.
const CommandRow kSendVerifyCode{.command = "sendSMSCode",
                                 .url = TerminalClientPath,
                                 .extend = ExtendFrom::Empty,
                                 .fields = {argument("account", 0), argument("smsType", 1)}};
const CommandRow kOpenLattice = changing({.command = "suredredge",
                                          .url = ClassSpace,
                                          .primitive = UnsignedPost,
                                          .extend = ExtendFrom::ClassSpaceDES,
                                          .origin = OriginKind::ClassSpaceCode});
const CommandRow kCheckVersion{
    .command = "uploadversion", .url = Gateway, .fields = {argument("clientinfo", 0)}};
// pagesize and pages are number fields, so the method passes integers at positions 0 and 1. The
// token at position 2 is text and is built anew for each request.
const CommandRow kGetTopicInfoList{
    .command = "articles",
    .url = Articles,
    .primitive = UnsignedPost,
    .extend = ExtendFrom::ClassSpaceDES,
    .origin = OriginKind::ClassSpaceCode,
    .fields = {number("pagesize", 0), number("pages", 1), argument("token", 2)}};
const CommandRow kGetInfoDetail{.command = "getinfodetail",
                                .url = Articles,
                                .primitive = UnsignedPost,
                                .extend = ExtendFrom::ClassSpaceDES,
                                .origin = OriginKind::ClassSpaceCode,
                                .fields = {argument("id", 0)}};
const CommandRow kMakeCallTrusted =
    changing({.command = "callTrust",
              .url = Gateway,
              .fields = {argument("senduserid", 0), argument("sendusertype", 1)}});

// Compared with a strict "less than": a dialled number of length 6 is not reported, one of length
// 7 is.
constexpr std::size_t kShortestDialledNumber = 7;

std::string lowerCased(std::string text) {
    for (char& c : text) {
        // std::tolower is undefined for negative values other than EOF, and a plain char above
        // 0x7F can be negative. Going through unsigned char keeps the argument between 0 and 255.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

// A missing msgId is passed on through optionalArgument and still occupies position 1, so the row
// can put its "0" there.
void HttpConnctionManager::getCVClassSpaceList_msgId_successBlock_failedBolck(
    const std::string& classId, const std::optional<std::string>& msgId, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kGetCVClassSpaceList, {classId, optionalArgument(msgId)}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::GetCVDiscussCommentList_msgId_successBlock_failedBolck(
    const std::string& discussId, const std::optional<std::string>& msgId, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kGetCVDiscussCommentList, {discussId, optionalArgument(msgId)}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::GetCVDiscussForwardList_msgId_successBlock_failedBolck(
    const std::string& discussId, const std::optional<std::string>& msgId, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kGetCVDiscussForwardList, {discussId, optionalArgument(msgId)}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::AddCVDiscuss_Text_ImgPath_UserName_Oid_successBlock_failedBolck(
    const std::string& classId, const std::string& text, const std::string& imgPath,
    const std::string& userName, const std::string& oid, SuccessBlock success, FailedBlock failure) {
    runCommand(kAddCVDiscuss, {classId, text, imgPath, userName, oid}, std::move(success),
               std::move(failure));
}

// The oid parameter ends up in the field "id" here, while AddCVDiscuss sends its own oid as
// "o_id".
void HttpConnctionManager::AddCVDiscussComment_Text_ForwardFlag_UserName_Oid_successBlock_failedBolck(
    const std::string& classId, const std::string& text, const std::string& forwardFlag,
    const std::string& userName, const std::string& oid, SuccessBlock success, FailedBlock failure) {
    runCommand(kAddCVDiscussComment, {classId, text, forwardFlag, userName, oid}, std::move(success),
               std::move(failure));
}

// The picture is optional and is moved into runCommand without a check here, so an absent one is
// not caught at this level.
void HttpConnctionManager::uploadCVPicFile_withClassId_successedBlock_failedBolck(
    std::optional<std::string> picture, const std::string& classId, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kUploadCVPicFile, {classId}, std::move(success), std::move(failure), std::move(picture));
}

// The list starts with fileName because the voice data travels separately. All four entries are
// strings, so swapping two of them would still compile and send them under each other's field
// names.
void HttpConnctionManager::
    uploadCVAudioFile_withFileName_withUserName_withO_id_withClassId_successedBlock_failedBolck(
        std::optional<std::string> voice, const std::string& fileName, const std::string& userName,
        const std::string& oId, const std::string& classId, SuccessBlock success, FailedBlock failure) {
    runCommand(kUploadCVAudioFile, {fileName, userName, oId, classId}, std::move(success), std::move(failure),
               std::move(voice));
}

void HttpConnctionManager::PraiseCVDiscuss_Type_successBlock_failedBolck(const std::string& discussId,
                                                                         const std::string& type,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kPraiseCVDiscuss, {discussId, type}, std::move(success), std::move(failure));
}

void HttpConnctionManager::DeleteCVDiscuss_successBlock_failedBolck(const std::string& discussId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure) {
    runCommand(kDeleteCVDiscuss, {discussId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getCVContacts_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetCVContacts, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::inviteContact_successedBlock_failedBolck(const std::string& contactId,
                                                                    const std::string& contactType,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure) {
    // The id is "<app code>_<user id>": the server wants the user id alone.
    const auto parts = StringOperations::seperateByCharacter(contactId, u'_');
    // Takes the second part: "12_345" gives "345". An id without an underscore gives an empty user
    // id, and the command is still sent with it. The size check keeps parts[1] from reading past
    // the end in that case.
    const std::string userId = parts.size() > 1 ? parts[1] : std::string();
    runCommand(kInviteContact, {userId, contactType}, std::move(success), std::move(failure));
}

void HttpConnctionManager::inviteContacts_successedBlock_failedBolck(const nlohmann::json& memberlist,
                                                                     SuccessBlock success,
                                                                     FailedBlock failure) {
    runCommand(kInviteContacts, {memberlist}, std::move(success), std::move(failure));
}

void HttpConnctionManager::tempGroupCreate_withGroupIds_successedBlock_failedBolck(
    const std::string& groupName, const std::string& groupIds, SuccessBlock success, FailedBlock failure) {
    runCommand(kTempGroupCreate, {groupName, groupIds}, std::move(success), std::move(failure));
}

void HttpConnctionManager::sendVerifyCode_sendType_successedBlock_failedBolck(const std::string& account,
                                                                              const std::string& smsType,
                                                                              SuccessBlock success,
                                                                              FailedBlock failure) {
    runCommand(kSendVerifyCode, {account, smsType}, std::move(success), std::move(failure));
}

void HttpConnctionManager::openLattice_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kOpenLattice, {}, std::move(success), std::move(failure));
}

// Joins the bundle's build between two fixed texts, separated by commas: a build of "210" gives
// "JS,210,i01". The whole string goes out as the single field clientinfo.
void HttpConnctionManager::checkVersionSuccessedBlock_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kCheckVersion, {"JS," + os::Bundle::main().build() + ",i01"}, std::move(success),
               std::move(failure));
}

// Hashes the configured prefix followed directly by the seconds in decimal, then joins digest and
// seconds with "|". For 1700000000 the hash input ends in "1700000000" and the result is the
// digest, "|" and "1700000000". Both places must use the same number, or the digest no longer
// matches the time beside it. Lowercasing changes only letters in the digest, since digits and "|"
// have no case.
std::string HttpConnctionManager::articleToken(std::uint64_t seconds) {
    const std::string digest =
        MD5Hash(Config::shared().crypto().articleTokenPrefix + std::to_string(seconds));
    return lowerCased(fmt::format("{}|{}", digest, seconds));
}

void HttpConnctionManager::gettopicinfolist_withPages_successedBlock_failedBolck(std::int64_t pageSize,
                                                                                 std::int64_t pages,
                                                                                 SuccessBlock success,
                                                                                 FailedBlock failure) {
    // The clock is read once per request and cut to whole seconds by the cast, so no fraction can
    // get into the hashed text or the token.
    const auto seconds = static_cast<std::uint64_t>(os::now());
    runCommand(kGetTopicInfoList, {pageSize, pages, articleToken(seconds)}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getinfodetail_successedBlock_failedBolck(const std::string& articleId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure) {
    runCommand(kGetInfoDetail, {articleId}, std::move(success), std::move(failure));
}

// Takes no call details from the caller: it reads the id, type and number of the call from stored
// values, so these must have been saved before it runs. The number only decides whether to report;
// it is not sent.
void HttpConnctionManager::makeCallTrusted_failedBolck(SuccessBlock success, FailedBlock failure) {
    const std::string callId = GlobalData::getDisk("KEY_CALL_ID");
    const std::string callType = GlobalData::getDisk("KEY_CALL_TYPE");
    const std::string dialled = GlobalData::getDisk("KEY_CALL_PHONENUMBER");
    // With an id or type missing, or too short a number, nothing is sent and neither block is
    // called. A caller must not wait for one of them to learn that the method has finished.
    if (callId.empty() || callType.empty() || Utf16::length(dialled) < kShortestDialledNumber) {
        return;
    }
    const auto parts = StringOperations::seperateByCharacter(callId, u'_');
    // Uses the last part, where inviteContact uses the second: "12_345" gives "345" in both, but
    // an id without an underscore is sent here as it stands. back() needs at least one part, and
    // the check above has already turned away an empty id.
    runCommand(kMakeCallTrusted, {parts.back(), callType}, std::move(success), std::move(failure));
}

}  // namespace lumesca
