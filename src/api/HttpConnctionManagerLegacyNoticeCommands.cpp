// The legacy interfaces server's notice and homework commands and its social requests ("resmessage"), and
// the API server's address list.

#include <string>

#include "api/HttpConnctionManager.h"
#include "foundation/LoginUserUtil.h"

namespace lumesca {
namespace {

using enum CommandUrl;

// A form the caller builds: its entries, then a fresh `extend` and `origin`.
CommandRow noticeCallerForm(std::string_view path) {
    // callerEntries(0) points at the first item of the runCommand list, so the sending method
    // hands over its whole JSON object as one argument and names no single fields here.
    CommandRow row = pathCommand(LegacyServer, path, {callerEntries(0)});
    // pathCommand returns a finished row, so the placement of the common fields is adjusted on the
    // copy before it is returned. Both sending rows go through this helper and so keep the same
    // order: caller's entries first, common fields after them.
    row.common = CommonFields::Last;
    return row;
}

// Two methods share this row: one passes "0" or "1" as addType, the other passes integers straight
// from its caller. The numbers are positions in the runCommand list, so reordering them means
// changing both calls. The changing() wrapper is on the rows here that add, send, delete or answer
// something; list and detail rows go without it.
const CommandRow kNoticeAddRequest =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/resmessage/addclassorfriend",
                         {argument("addType", 0), argument("targetId", 1), argument("leaveMsg", 2)}));
// The positions follow the runCommand list and not the order of the fields: page is item 0
// although studentid is written first. With the list {"2", "77"} the row gives studentid=77,
// page=2 and pageSize=10.
const CommandRow kNoticeListOfChild =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/notice/getnoticelist",
                {argument("studentid", 1), argument("page", 0), literal("pageSize", "10")});
// Same path as the row for one child, but without studentid and with 15 entries a page in place of
// 10. A page number therefore does not cover the same range of entries in the two lists.
const CommandRow kNoticeList = pathCommand(LegacyServer, "/Tarnwell/interfaces/notice/getnoticelist",
                                           {argument("page", 0), literal("pageSize", "15")});
// Shared by three methods: the notice class list, the homework class list and the plain person
// list. A field added here would reach all three requests.
const CommandRow kNoticePersonList = pathCommand(LegacyServer, "/Tarnwell/interfaces/notice/getpersonlist");
// No field names appear in this row because they come from the caller's JSON object. A change in
// what a notice carries is made where that object is built.
const CommandRow kNoticeSend = changing(noticeCallerForm("/Tarnwell/interfaces/notice/addnotice"));
// Notices and homework are deleted alike.
const CommandRow kNoticeDelete = changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/notice/delnotice",
                                                      {argument("id", 0), argument("type", 1)}));
// Takes the same id and type pair as the delete row, in the same positions, so both callers build
// their argument list alike. This one reads, so it stays outside changing().
const CommandRow kNoticeInfo = pathCommand(LegacyServer, "/Tarnwell/interfaces/notice/getnotice",
                                           {argument("id", 0), argument("type", 1)});
// Serves both the general subject list and the homework subject list, which send identical
// requests.
const CommandRow kNoticeSubjects =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/onlineanswer/getSubjectList");
// Differs from kNoticePersonList by its path alone. The homework class list uses that other row,
// not this one.
const CommandRow kNoticePersonListByWork =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/notice/getpersonlistbywork");
// whenGiven adds studentId just for a request about a particular child. The type at position 1 is
// the caller's side from noticeRoleType(), not a kind of homework.
const CommandRow kNoticeHomeworkList = pathCommand(
    LegacyServer, "/Tarnwell/interfaces/onlineanswer/getHomeworkList",
    {argument("page", 0), literal("pageSize", "15"), argument("type", 1), whenGiven("studentId", 2)});
// The child's field is spelled studentid here but studentId in the homework list row. These names
// go out on the wire, so the two spellings are not interchangeable and each belongs to its own
// path.
const CommandRow kNoticeHomeworkDetail =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/onlineanswer/getHomeworkDetail",
                {argument("id", 0), argument("type", 1), whenGiven("studentid", 2)});
// Built like the notice sending row, with the homework path: the caller's JSON object supplies the
// form's own entries.
const CommandRow kNoticeSendHomework =
    changing(noticeCallerForm("/Tarnwell/interfaces/onlineanswer/insertHomework"));
const CommandRow kNoticeUserExperience =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/resmessage/userexpinfo");
const CommandRow kNoticeFriendsDate =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/resmessage/friendsdate", {argument("userId", 0)});
const CommandRow kNoticeClassInfo =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/resmessage/classinfo", {argument("classId", 0)});
// The four criteria are plain argument fields with no fallback or whenGiven, so the caller passes
// a value for each of them, in this order.
const CommandRow kNoticeFindUsers = pathCommand(
    LegacyServer, "/Tarnwell/interfaces/resmessage/findusersbydinfo",
    {argument("searchKey", 0), argument("areaId", 1), argument("gradeId", 2), argument("schoolId", 3)});
// These fields use number() where most rows use argument(), and the one caller supplies integers
// for them, including a flag turned into 1 or 0. The spelling confirm_statue is part of the
// request and has to stay as it is.
const CommandRow kNoticeVerifyRequest =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/resmessage/verificationrequest",
                         {number("id", 0), number("ispersonal", 1), number("confirm_statue", 2),
                          number("senderid", 3), number("senderrole", 4), number("inviteid", 5)}));
// The page size is the caller's choice here, unlike the notice lists, which fix it at 10 or 15.
const CommandRow kNoticeRequestList =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/resmessage/getrequestlist",
                {number("page", 0), number("pageSize", 1)});
// msgids is a single string field. Several ids would have to be joined by the caller, since
// nothing here splits or joins them.
const CommandRow kNoticeQuestionsByIds =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/resmessage/getquestionbyids", {argument("msgids", 0)});
// The one row in this group aimed at ApiServer, with a path under Tarnwellapi rather than
// Tarnwell/interfaces.
const CommandRow kNoticeAddressList =
    pathCommand(ApiServer, "/Tarnwellapi/api/user/addresslist", {argument("id", 0)});

// The side the notice and homework commands speak for: "2" a teacher, "1" anyone else.
std::string noticeRoleType() {
    // The two codes run opposite ways: a stored user type of "1" becomes "2" in the request, and
    // any other value, an empty one included, becomes "1". The type is read anew on each call, so
    // a change of user takes effect with the next command.
    return LoginUserUtil::userType() == "1" ? "2" : "1";
}

}  // namespace

void HttpConnctionManager::addRequest_isFriend_leave_successedBlock_failedBolck(const std::string& targetId,
                                                                                bool isFriend,
                                                                                const std::string& leave,
                                                                                SuccessBlock success,
                                                                                FailedBlock failure) {
    // The flag becomes the addType text: true gives "0" and false gives "1". A call with target
    // "55", isFriend true and leave "hi" sends addType=0, targetId=55, leaveMsg=hi.
    runCommand(kNoticeAddRequest, {isFriend ? "0" : "1", targetId, leave}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getHomeAndSchoolNoticeList_studentId_successedBlock_failedBolck(
    const std::string& page, const std::optional<std::string>& studentId, SuccessBlock success,
    FailedBlock failure) {
    // The test is whether an id was supplied, not whether it has text. An empty string still takes
    // the child branch and sends an empty studentid; pass nullopt to get the general list.
    if (studentId) {
        // The callbacks are moved in both branches, which is sound because a call runs just one of
        // them. The list order has to match the positions in the child row: page first, then the
        // id.
        runCommand(kNoticeListOfChild, {page, *studentId}, std::move(success), std::move(failure));
    } else {
        runCommand(kNoticeList, {page}, std::move(success), std::move(failure));
    }
}

void HttpConnctionManager::getHomeAndSchoolClassList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kNoticePersonList, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::sendHomeAndSchoolNotice_successedBlock_failedBolck(const nlohmann::json& notice,
                                                                              SuccessBlock success,
                                                                              FailedBlock failure) {
    // The braces make the JSON object one argument, item 0, which is where callerEntries(0) looks
    // for it.
    runCommand(kNoticeSend, {notice}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deleteNotice_successedBlock_failedBolck(const std::string& noticeId,
                                                                   SuccessBlock success,
                                                                   FailedBlock failure) {
    // The role code is filled in here, so callers pass just the id and cannot delete on behalf of
    // the other side by mistake.
    runCommand(kNoticeDelete, {noticeId, noticeRoleType()}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getNoticeInfo_successedBlock_failedBolck(const std::string& noticeId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure) {
    runCommand(kNoticeInfo, {noticeId, noticeRoleType()}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getSubjectListWithSuccessedBlock_failedBolck(SuccessBlock success,
                                                                        FailedBlock failure) {
    runCommand(kNoticeSubjects, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getpersonlistWithSuccessedBlock_failedBolck(SuccessBlock success,
                                                                       FailedBlock failure) {
    runCommand(kNoticePersonList, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getpersonlistbyworkWithSuccessedBlock_failedBolck(SuccessBlock success,
                                                                             FailedBlock failure) {
    runCommand(kNoticePersonListByWork, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getHomeAndSchoolHomeworkList_studentId_successedBlock_failedBolck(
    std::int64_t page, const std::optional<std::string>& studentId, SuccessBlock success,
    FailedBlock failure) {
    // The page number becomes decimal text, so 3 goes out as "3". optionalArgument keeps the third
    // position filled even without a student id, which lets whenGiven decide at position 2 whether
    // the field is sent.
    runCommand(kNoticeHomeworkList, {std::to_string(page), noticeRoleType(), optionalArgument(studentId)},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::getHomeAndSchoolHomeworkClassList_failedBolck(SuccessBlock success,
                                                                         FailedBlock failure) {
    // Homework is addressed to the same list of people as notices, so this reuses the notice row
    // and differs from getHomeAndSchoolClassList in name alone.
    runCommand(kNoticePersonList, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getHomeAndSchoolHomeworkDetail_studentId_successedBlock_failedBolck(
    const std::string& homeworkId, const std::optional<std::string>& studentId, SuccessBlock success,
    FailedBlock failure) {
    // An absent student id leaves the request with id and type. A present one adds studentid, even
    // when its text is empty.
    runCommand(kNoticeHomeworkDetail, {homeworkId, noticeRoleType(), optionalArgument(studentId)},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::sendHomeAndSchoolHomework_successedBlock_failedBolck(
    const nlohmann::json& homework, SuccessBlock success, FailedBlock failure) {
    runCommand(kNoticeSendHomework, {homework}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deleteHomework_successedBlock_failedBolck(const std::string& homeworkId,
                                                                     SuccessBlock success,
                                                                     FailedBlock failure) {
    // Uses the notice delete row as it stands. The type sent is again the role code, so the
    // request itself does not say whether the id belongs to a notice or to homework.
    runCommand(kNoticeDelete, {homeworkId, noticeRoleType()}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getHomeworkSubjectList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kNoticeSubjects, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::userexpinfoWithSuccessedBlock_failedBolck(SuccessBlock success,
                                                                     FailedBlock failure) {
    runCommand(kNoticeUserExperience, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::friendsdateWithUserId_successedBlock_failedBolck(const std::string& userId,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure) {
    runCommand(kNoticeFriendsDate, {userId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::classinfoWithClassId_successedBlock_failedBolck(const std::string& classId,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure) {
    runCommand(kNoticeClassInfo, {classId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::findusersbydinfoWithName_areaId_gradeId_schoolId_successedBlock_failedBolck(
    const std::string& name, const std::string& areaId, const std::string& gradeId,
    const std::string& schoolId, SuccessBlock success, FailedBlock failure) {
    runCommand(kNoticeFindUsers, {name, areaId, gradeId, schoolId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::addclassorfriendWithAddType_targetId_leaveMsg_successedBlock_failedBolck(
    std::int64_t addType, std::int64_t targetId, const std::string& leaveMsg, SuccessBlock success,
    FailedBlock failure) {
    // Sends addType unchanged, so the caller must know the codes. addRequest sends 0 for a friend
    // and 1 otherwise on this same row.
    runCommand(kNoticeAddRequest, {addType, targetId, leaveMsg}, std::move(success), std::move(failure));
}

void HttpConnctionManager::
    verificationrequestWithId_ispersonal_confirm_statue_senderid_senderrole_inviteid_successedBlock_failedBolck(
        std::int64_t requestId, std::int64_t ispersonal, bool confirmStatue, std::int64_t senderid,
        std::int64_t senderrole, std::int64_t inviteid, SuccessBlock success, FailedBlock failure) {
    // confirmStatue is turned into the integer 1 or 0 to fit its number() field. Five of the six
    // values are plain int64_t, so the compiler will not notice if two of them are swapped; check
    // the order against the row.
    runCommand(kNoticeVerifyRequest,
               {requestId, ispersonal, confirmStatue ? 1 : 0, senderid, senderrole, inviteid},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::getrequestlistWithPage_pageSize_successedBlock_failedBolck(std::int64_t page,
                                                                                      std::int64_t pageSize,
                                                                                      SuccessBlock success,
                                                                                      FailedBlock failure) {
    // Page and size are forwarded as given, with no range check, so zero or negative values reach
    // the request.
    runCommand(kNoticeRequestList, {page, pageSize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getquestionbyidsWithId_successedBlock_failedBolck(const std::string& msgIds,
                                                                             SuccessBlock success,
                                                                             FailedBlock failure) {
    runCommand(kNoticeQuestionsByIds, {msgIds}, std::move(success), std::move(failure));
}

void HttpConnctionManager::addresslistWithId_successedBlock_failedBolck(const std::string& userId,
                                                                        SuccessBlock success,
                                                                        FailedBlock failure) {
    runCommand(kNoticeAddressList, {userId}, std::move(success), std::move(failure));
}

}  // namespace lumesca
