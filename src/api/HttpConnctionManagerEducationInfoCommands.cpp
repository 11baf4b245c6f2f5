// The push unbinding, the legacy education-info and question-collection commands, the legacy version check
// and the API server's application authorisation and list.

#include "api/HttpConnctionManager.h"
#include "foundation/Config.h"

namespace lumesca {
namespace {

using enum CommandUrl;

// The number in argument(...) is the zero-based position in the list handed to runCommand, so
// user_id takes the pushUserId that unBind_failedBolck puts first. A field added to a row needs
// its value added at the same position in the call.
const CommandRow kEducationPushUnbind =
    changing(pathCommand(ApiServer, "/Tarnwellapi/api/user/push/unbind", {argument("user_id", 0)}));
const CommandRow kEducationAreas = pathCommand(LegacyServer, "Tarnwell/interfaces/product/getareaNew");
// The one field is the area: getEducationPlaceInfo passes areaId at position 0. The row for the
// areas themselves, kEducationAreas, has no fields and is run with an empty list.
const CommandRow kEducationGrades =
    pathCommand(LegacyServer, "Tarnwell/interfaces/product/getgradelNew", {argument("area_id", 0)});
const CommandRow kEducationUserTeaching =
    pathCommand(LegacyServer, "Tarnwell/interfaces/product/getUserTeachingNew");
// Both fields carry "" as their fallback, since the method takes both as optional. The two
// positions are filled even when a value is missing, so grade_id can rely on index 1.
const CommandRow kEducationSubjectVersions =
    pathCommand(LegacyServer, "Tarnwell/interfaces/product/getsubverNew",
                {argumentOr("area_id", 0, ""), argumentOr("grade_id", 1, "")});
// The field msglist receives the method's json string as the caller built it; the method neither
// parses nor checks it. All three arguments are plain strings here, with no fallback as in
// kEducationSubjectVersions.
const CommandRow kEducationInsertUserTeaching =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/product/insertUserTeachingNew",
                         {argument("area_id", 0), argument("grade_id", 1), argument("msglist", 2)}));
// Counterpart of kEducationRemoveCollectedQuestions. Both rows fix type to "1", so adding and
// removing name the same type; changing the constant in one row alone would make the two disagree.
const CommandRow kEducationCollectQuestion =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/microClassroom/qcollect",
                         {argument("msgid", 0), argument("content", 1), literal("type", "1")}));
// The field is msgids here but msgid in the row that adds, and there is no content field, because
// a removal is described by the id text alone.
const CommandRow kEducationRemoveCollectedQuestions =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/microClassroom/batchremcollect",
                         {argument("msgids", 0), literal("type", "1")}));
// Both fields are constants, so the method passes no arguments. verNo stays "1.0" whichever build
// is running; it is not read from the application.
const CommandRow kEducationCheckVersion =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/usersettings/checkversion",
                {literal("verNo", "1.0"), literal("org", "b")});
// The query ends in the stored token's `extend`.
const CommandRow kEducationAuthorise{.command = "oauth/authorize",
                                     .url = ApiServer,
                                     .primitive = CommandPrimitive::PlainGet,
                                     .extend = ExtendFrom::Defaults,
                                     .origin = OriginKind::None,
                                     .commandType = CommandTypeField::Omitted,
                                     .fields = {argument("client_id", 0), argument("redirect_uri", 1),
                                                literal("response_type", "code"), literal("scope", "base")},
                                     .path = "Tarnwellapi/oauth/authorize",
                                     .common = CommonFields::Last};
// Index 0 is the type and index 1 the page, both passed as integers and declared with number. The
// page size is fixed at "10", so further entries are reached by raising page. The token is not an
// argument: the row names it as a stored value.
const CommandRow kEducationApplications =
    pathCommand(ApiServer, "/Tarnwellapi/api/allApplications",
                {number("app_sort", 0), literal("app_type", "2"), literal("pageSize", "10"),
                 number("page", 1), storedToken("token")});

}  // namespace

void HttpConnctionManager::unBind_failedBolck(const std::string& pushUserId, SuccessBlock success,
                                              FailedBlock failure) {
    runCommand(kEducationPushUnbind, {pushUserId}, std::move(success), std::move(failure));
}

// The unnamed string is accepted but not used: kEducationAreas has no field that could carry it,
// so the value a caller gives has no effect on the request.
void HttpConnctionManager::getEducationInfo_successedBlock_failedBolck(const std::string&,
                                                                       SuccessBlock success,
                                                                       FailedBlock failure) {
    runCommand(kEducationAreas, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getEducationPlaceInfo_successedBlock_failedBolck(const std::string& areaId,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure) {
    runCommand(kEducationGrades, {areaId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getEducationuserInfo_successedBlock_failedBolck(const std::string&,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure) {
    runCommand(kEducationUserTeaching, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getEducationPalceandClassInfo_AndClass_successedBlock_failedBolck(
    const std::optional<std::string>& areaId, const std::optional<std::string>& gradeId, SuccessBlock success,
    FailedBlock failure) {
    // optionalArgument keeps a place in the list for a missing value. With no area and grade "3"
    // the list still has two entries, so "3" stays at index 1 and is not taken for the area.
    runCommand(kEducationSubjectVersions, {optionalArgument(areaId), optionalArgument(gradeId)},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::postEducationPalceandClassInfo_AndClass_andJson_successedBlock_failedBolck(
    const std::string& areaId, const std::string& gradeId, const std::string& json, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kEducationInsertUserTeaching, {areaId, gradeId, json}, std::move(success), std::move(failure));
}

void HttpConnctionManager::collectAskInfo_andcontent_withFlag_successedBlock_failedBolck(
    const std::string& msgId, const std::string& content, bool withFlag, SuccessBlock success,
    FailedBlock failure) {
    // The flag chooses between two different server paths, not between two values of a field. With
    // true, msgId and content are sent; with false, content is dropped and msgId goes out as
    // msgids. One branch runs, so the callbacks are moved from once.
    if (withFlag) {
        runCommand(kEducationCollectQuestion, {msgId, content}, std::move(success), std::move(failure));
    } else {
        runCommand(kEducationRemoveCollectedQuestions, {msgId}, std::move(success), std::move(failure));
    }
}

void HttpConnctionManager::checkVersionFromMyServer_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kEducationCheckVersion, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getAppInfo_successedBlock_failedBolck(const std::string&, SuccessBlock success,
                                                                 FailedBlock failure) {
    // The client id and redirect address are read from Config on each call. The rows are constants
    // built once, so a value placed in the row would stay as it was when the row was built. The
    // method's own string is not used.
    runCommand(kEducationAuthorise, {Config::shared().oauthClientId(), Config::shared().oauthRedirectUri()},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::getAppListWithType_withPage_successedBlock_failedBolck(std::int64_t type,
                                                                                  std::int64_t page,
                                                                                  SuccessBlock success,
                                                                                  FailedBlock failure) {
    runCommand(kEducationApplications, {type, page}, std::move(success), std::move(failure));
}

}  // namespace lumesca
