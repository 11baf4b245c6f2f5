// Schools, classrooms and friends on the terminal gateway, the SMS-code check, the user's own record and
// the feedback text.

#include "api/HttpConnctionManager.h"

namespace lumesca {
namespace {

using enum CommandUrl;
using enum CommandPrimitive;

// Starting point of a paged list. It goes into the field id, where the longer search methods put
// the last id already received, so "0" asks for the list from its beginning. It is text because
// the argument lists carry strings.
constexpr const char* kFirstItem = "0";
// Used both as a literal in rows and as an argument in the short search methods, so a change
// alters the page length of all of them. The long search methods are not affected, as their
// callers give a size of their own.
constexpr const char* kPageSize = "10";

// Gateway rows are told apart by their command name and set no path. Members not named in the
// braces keep CommandRow's defaults, so a row with just command and url has no fields, and its
// method passes an empty list. In the other rows the number in argument(name, n) is a zero-based
// position in the list given to runCommand.
const CommandRow kGetJoinedClassroomList{.command = "getJoinedClassroomList", .url = Gateway};
const CommandRow kGetJoinedFriendList{.command = "getJoinedFriendList", .url = Gateway};
// Sets extend to Empty, where the other rows in this group leave it at its default. The setting
// belongs to this command, so it should not be dropped to make the row look like its neighbours.
const CommandRow kCheckSmsCode{
    .command = "checkSMSCode",
    .url = Gateway,
    .extend = ExtendFrom::Empty,
    .fields = {argument("account", 0), argument("smsCode", 1), argument("smsType", 2)}};
// The command text is what the gateway is asked for, so its spelling must be kept even if the C++
// names around it are changed.
const CommandRow kFindUserMassge{
    .command = "findUserMassge", .url = Gateway, .fields = {argument("userId", 0)}};
// A PictureUpload row lists only its text fields. The picture has no entry in fields and no
// position in the argument list; the method gives it to runCommand separately, after the two
// blocks. The rows for updating a classroom, creating one and applying as a teacher work the same
// way.
const CommandRow kUpdateUserInfo = changing(
    {.command = "updateUserInfo",
     .url = Gateway,
     .primitive = PictureUpload,
     .fields = {argument("nickName", 0), argument("sex", 1), argument("birthday", 2), argument("mail", 3)}});
const CommandRow kSendMachineRecord =
    changing({.command = "sendMachineRecord", .url = Gateway, .fields = {argument("content", 0)}});
const CommandRow kGetAllSchoolList{.command = "getAllSchoolList", .url = Gateway};
const CommandRow kJoinSchool = changing({.command = "joinSchool", .url = Gateway});
const CommandRow kQuitSchool =
    changing({.command = "quitSchool", .url = Gateway, .fields = {argument("schoolId", 0)}});
const CommandRow kGetClassroomListBySchool{
    .command = "getClassroomListBySchool", .url = Gateway, .fields = {argument("schoolId", 0)}};
const CommandRow kQuitClassroom =
    changing({.command = "quitClassroom", .url = Gateway, .fields = {argument("classroomId", 0)}});
// isAuto is passed on as the caller's string, with no conversion from a bool, so the caller must
// supply the exact value the gateway understands. The same holds for isApprove in the two approval
// rows.
const CommandRow kSetClassroomIsAutoApprove =
    changing({.command = "setClassroomIsAutoApprove",
              .url = Gateway,
              .fields = {argument("classroomId", 0), argument("isAuto", 1)}});
// Both paging fields are literals and take no position, so the method supplies just the classroom.
// It asks for 10 entries from the beginning, and a caller has no way to ask for a later page
// through this row.
const CommandRow kGetWaitApproveUserList{
    .command = "getWaitApproveUserList",
    .url = Gateway,
    .fields = {argument("classroomId", 0), literal("id", kFirstItem), literal("pageSize", kPageSize)}};
// The positions are deliberately out of step with the fields: userId is read from position 2 and
// isApprove from position 1, as the method lists the decision before the person. The list {"12",
// "1", "7"} gives classroomId=12, userId=7, isApprove=1. Renumbering the fields 0, 1, 2 would
// exchange the person and the decision.
const CommandRow kApproveJoinClassroom =
    changing({.command = "approveJoinClassroom",
              .url = Gateway,
              .fields = {argument("classroomId", 0), argument("userId", 2), argument("isApprove", 1)}});
const CommandRow kApplyJoinClassroom =
    changing({.command = "applyJoinClassroom",
              .url = Gateway,
              .fields = {argument("classroomId", 0), argument("applyReason", 1), argument("type", 2)}});
const CommandRow kUpdateClassroomInfo = changing(
    {.command = "updateClassroomInfo",
     .url = Gateway,
     .primitive = PictureUpload,
     .fields = {argument("classroomId", 0), argument("classroomName", 1), argument("description", 2)}});
// Has the same two fields as the invitation row below, so only the command name separates storing
// a card from inviting with one. A mistaken row at the call would compile and send a well-formed
// request for the other action.
const CommandRow kUpdateClassroomVisitCard =
    changing({.command = "updateClassroomVisitCard",
              .url = Gateway,
              .fields = {argument("classroomId", 0), argument("visitCard", 1)}});
const CommandRow kInvitationJoinClassroom =
    changing({.command = "invitationJoinClassroom",
              .url = Gateway,
              .fields = {argument("classroomId", 0), argument("visitCard", 1)}});
// Asks for the members with the classroom id alone, with no start or page size. The member list
// row after it adds both as literals and so is limited to one page of 10.
const CommandRow kGetClassroomRemList{
    .command = "getClassroomRemListByCId", .url = Gateway, .fields = {argument("classroomId", 0)}};
const CommandRow kGetClassroomMemberList{
    .command = "getClassroomMemberList",
    .url = Gateway,
    .fields = {argument("classroomId", 0), literal("id", kFirstItem), literal("pageSize", kPageSize)}};
// The users come as one string in a single field, spelled userlist in lower case. Nothing here
// splits or checks it, so the caller has to build it in the form the gateway expects.
const CommandRow kGetFriendList{
    .command = "getFriendList", .url = Gateway, .fields = {argument("userlist", 0)}};
// Identifies the person by name and phone number, whereas addFriend needs a friendId. This is the
// row for someone whose id the caller does not have.
const CommandRow kInvitationFriend =
    changing({.command = "invitationFriend",
              .url = Gateway,
              .fields = {argument("userName", 0), argument("userPhone", 1)}});
const CommandRow kAddFriend = changing({.command = "addFriend",
                                        .url = Gateway,
                                        .fields = {argument("friendId", 0), argument("applyReason", 1)}});
const CommandRow kApproveFriendInvitation =
    changing({.command = "approveFriendInvitation",
              .url = Gateway,
              .fields = {argument("friendId", 0), argument("isApprove", 1)}});
const CommandRow kDeleteFriend =
    changing({.command = "deleteFriend", .url = Gateway, .fields = {argument("friendId", 0)}});
// Has fields but needs no arguments, since both are literals. That is why its method passes an
// empty list although the request still carries id=0 and pageSize=10.
const CommandRow kGetWaitApproveFriendList{
    .command = "getWaitApproveFriendList",
    .url = Gateway,
    .fields = {literal("id", kFirstItem), literal("pageSize", kPageSize)}};
// Start and page size are arguments here, not literals, so one row serves both the long method,
// where the caller pages, and the short one, which fills in the first page. The classroom search
// row has the same shape and the same pair of methods.
const CommandRow kFindFriend{.command = "findFriend",
                             .url = Gateway,
                             .fields = {argument("name", 0), argument("id", 1), argument("pageSize", 2)}};
const CommandRow kFindClassroomByCnoAndName{
    .command = "findClassroomByCnoAndName",
    .url = Gateway,
    .fields = {argument("name", 0), argument("id", 1), argument("pageSize", 2)}};
// The field is classId, while the rows that act on a classroom call it classroomId. The names are
// part of each command and cannot be made uniform on this side alone.
const CommandRow kFindClassroomByClassId{
    .command = "findClassroomByClassId", .url = Gateway, .fields = {argument("classId", 0)}};
const CommandRow kFindClassroomList{.command = "findClassroomList", .url = Gateway};
// Creation names the classroom in className, but the update row uses classroomName. Copying the
// field from one row to the other would send the name under a key that belongs to a different
// command.
const CommandRow kCreateClassroom = changing({.command = "createClassroom",
                                              .url = Gateway,
                                              .primitive = PictureUpload,
                                              .fields = {argument("className", 0), argument("schoolId", 1)}});
// The region stands between the name and the paging values, so id is position 2 and pageSize
// position 3, one further along than in the friend and classroom searches.
const CommandRow kSearchSchool{
    .command = "searchSchool",
    .url = Gateway,
    .fields = {argument("schoolName", 0), argument("region", 1), argument("id", 2), argument("pageSize", 3)}};
const CommandRow kApplyTeacher = changing(
    {.command = "applyTeacher", .url = Gateway, .primitive = PictureUpload, .fields = {argument("desc", 0)}});
// The member comes first and the classroom second, the reverse of the approval row, which starts
// with the classroom. Both are strings, so only the order in the list keeps them apart.
const CommandRow kKickoffClassroomMember =
    changing({.command = "kickoffClassroomMember",
              .url = Gateway,
              .fields = {argument("userId", 0), argument("classroomId", 1)}});
const CommandRow kFindInterstedClassroomList{.command = "findInterstedClassroomList", .url = Gateway};

}  // namespace

void HttpConnctionManager::getJoinedClassroomList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetJoinedClassroomList, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getJoinedFriendList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetJoinedFriendList, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::checkSMSCode_smsCode_smsType_successedBlock_failedBolck(const std::string& account,
                                                                                   const std::string& smsCode,
                                                                                   const std::string& smsType,
                                                                                   SuccessBlock success,
                                                                                   FailedBlock failure) {
    runCommand(kCheckSmsCode, {account, smsCode, smsType}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getPersonalInfo_successedBlock_failedBolck(const std::string& userId,
                                                                      SuccessBlock success,
                                                                      FailedBlock failure) {
    runCommand(kFindUserMassge, {userId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::
    updateUserInfo_userNickName_userSex_userBirthday_userMail_successedBlock_failedBolck(
        std::optional<std::string> picture, const std::string& nickName, const std::string& sex,
        const std::string& birthday, const std::string& mail, SuccessBlock success, FailedBlock failure) {
    // The picture is optional and is moved, since it may hold a whole image and is not needed here
    // afterwards. It follows the blocks because it is a separate parameter of runCommand and not
    // one of the numbered arguments.
    runCommand(kUpdateUserInfo, {nickName, sex, birthday, mail}, std::move(success), std::move(failure),
               std::move(picture));
}

void HttpConnctionManager::sendMachineRecord_successedBlock_failedBolck(const std::string& content,
                                                                        SuccessBlock success,
                                                                        FailedBlock failure) {
    runCommand(kSendMachineRecord, {content}, std::move(success), std::move(failure));
}

void HttpConnctionManager::newGetSchoolList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetAllSchoolList, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::joinSchool_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kJoinSchool, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::logoutSchool_successedBlock_failedBolck(const std::string& schoolId,
                                                                   SuccessBlock success,
                                                                   FailedBlock failure) {
    // Leaving takes the school's id from the caller, so the id must be at hand before this is
    // called; nothing here looks up which school the user belongs to.
    runCommand(kQuitSchool, {schoolId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::NewGetClassListForSchool_successedBlock_failedBolck(const std::string& schoolId,
                                                                               SuccessBlock success,
                                                                               FailedBlock failure) {
    runCommand(kGetClassroomListBySchool, {schoolId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::logoutClass_successedBlock_failedBolck(const std::string& classroomId,
                                                                  SuccessBlock success, FailedBlock failure) {
    runCommand(kQuitClassroom, {classroomId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::setIsOpenAutoJoinPermissions_isAutoJoin_successedBlock_failedBolck(
    const std::string& classroomId, const std::string& isAutoJoin, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kSetClassroomIsAutoApprove, {classroomId, isAutoJoin}, std::move(success), std::move(failure));
}

void HttpConnctionManager::classroomWaitAuditList_successedBlock_failedBolck(const std::string& classroomId,
                                                                             SuccessBlock success,
                                                                             FailedBlock failure) {
    runCommand(kGetWaitApproveUserList, {classroomId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::approveJoinClassroom_isApprove_applyPersonID_successedBlock_failedBolck(
    const std::string& classroomId, const std::string& isApprove, const std::string& applyPersonId,
    SuccessBlock success, FailedBlock failure) {
    // Keeps the parameter order of the method, with the decision before the applicant. The row's
    // positions undo that order, so this list must not be rearranged on its own.
    runCommand(kApproveJoinClassroom, {classroomId, isApprove, applyPersonId}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::applyJoinClassroom_reason_applePersonType_successedBlock_failedBolck(
    const std::string& classroomId, const std::string& reason, const std::string& personType,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kApplyJoinClassroom, {classroomId, reason, personType}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::
    updateClassroomInfo_classroomName_description_classAvatar_successedBlock_failedBolck(
        const std::string& classroomId, const std::string& classroomName, const std::string& description,
        std::optional<std::string> classAvatar, SuccessBlock success, FailedBlock failure) {
    // All three text values are sent on every update, changed or not. A caller who wants to alter
    // only the description should therefore pass the current name again, because an empty string
    // would be sent as the name.
    runCommand(kUpdateClassroomInfo, {classroomId, classroomName, description}, std::move(success),
               std::move(failure), std::move(classAvatar));
}

void HttpConnctionManager::updateClassroomVisitCard_classVisitCard_successedBlock_failedBolck(
    const std::string& classroomId, const std::string& visitCard, SuccessBlock success, FailedBlock failure) {
    runCommand(kUpdateClassroomVisitCard, {classroomId, visitCard}, std::move(success), std::move(failure));
}

void HttpConnctionManager::invitationJoinClassroom_classVisitCard_successedBlock_failedBolck(
    const std::string& classroomId, const std::string& visitCard, SuccessBlock success, FailedBlock failure) {
    runCommand(kInvitationJoinClassroom, {classroomId, visitCard}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getClassroomMemberListAll_successedBlock_failedBolck(
    const std::string& classroomId, SuccessBlock success, FailedBlock failure) {
    // Returns the members through the unpaged command. Use the method after this one when a first
    // page of 10 is enough.
    runCommand(kGetClassroomRemList, {classroomId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getClassroomMemberList_successedBlock_failedBolck(const std::string& classroomId,
                                                                             SuccessBlock success,
                                                                             FailedBlock failure) {
    runCommand(kGetClassroomMemberList, {classroomId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getFriendList_successedBlock_failedBolck(const std::string& userList,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure) {
    runCommand(kGetFriendList, {userList}, std::move(success), std::move(failure));
}

void HttpConnctionManager::invitationFriend_userIphone_successedBlock_failedBolck(
    const std::string& userName, const std::string& userPhone, SuccessBlock success, FailedBlock failure) {
    runCommand(kInvitationFriend, {userName, userPhone}, std::move(success), std::move(failure));
}

void HttpConnctionManager::addFriendRegisterUser_applyReason_successedBlock_failedBolck(
    const std::string& friendId, const std::string& applyReason, SuccessBlock success, FailedBlock failure) {
    runCommand(kAddFriend, {friendId, applyReason}, std::move(success), std::move(failure));
}

void HttpConnctionManager::approveFriendInvitation_isApprove_successedBlock_failedBolck(
    const std::string& friendId, const std::string& isApprove, SuccessBlock success, FailedBlock failure) {
    // Answers a request from another user, so friendId is the person who asked. The decision is
    // second here, in the same order as the row, unlike the classroom approval with its crossed
    // positions.
    runCommand(kApproveFriendInvitation, {friendId, isApprove}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deleteFriend_successedBlock_failedBolck(const std::string& friendId,
                                                                   SuccessBlock success,
                                                                   FailedBlock failure) {
    runCommand(kDeleteFriend, {friendId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::newGetWaitApproveFriendList_failedBolck(SuccessBlock success,
                                                                   FailedBlock failure) {
    runCommand(kGetWaitApproveFriendList, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::findFriend_lastClassId_pageSize_successedBlock_failedBolck(
    const std::string& name, const std::string& lastId, const std::string& pageSize, SuccessBlock success,
    FailedBlock failure) {
    // To page through the results, pass "0" first and then the last id received, keeping the name
    // the same. With "Ann", "57" and "20" the request carries name=Ann, id=57, pageSize=20.
    runCommand(kFindFriend, {name, lastId, pageSize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::findFriend_successedBlock_failedBolck(const std::string& name,
                                                                 SuccessBlock success, FailedBlock failure) {
    // Fills positions 1 and 2 with the shared constants, which makes it the first page of the long
    // method: "Ann" gives name=Ann, id=0, pageSize=10. Leaving them out would leave two of the
    // row's three fields without an argument.
    runCommand(kFindFriend, {name, kFirstItem, kPageSize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::findClassroomByCnoAndName_lastClassId_pageSize_successedBlock_failedBolck(
    const std::string& name, const std::string& lastId, const std::string& pageSize, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kFindClassroomByCnoAndName, {name, lastId, pageSize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::findClassroomByCnoAndName_successedBlock_failedBolck(const std::string& name,
                                                                                SuccessBlock success,
                                                                                FailedBlock failure) {
    // The first page of the long classroom search, equal to calling that method with "0" and "10".
    // Later pages need the long method.
    runCommand(kFindClassroomByCnoAndName, {name, kFirstItem, kPageSize}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::findClassroomByClassId_successedBlock_failedBolck(const std::string& classId,
                                                                             SuccessBlock success,
                                                                             FailedBlock failure) {
    runCommand(kFindClassroomByClassId, {classId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::findClassroomList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kFindClassroomList, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::createClassroom_schoolId_fileUploadData_successedBlock_failedBolck(
    const std::string& className, const std::string& schoolId, std::optional<std::string> picture,
    SuccessBlock success, FailedBlock failure) {
    // The school is only the second text argument; the picture goes in last, behind the blocks, as
    // the PictureUpload row requires. An empty optional means that the caller has no picture to
    // send.
    runCommand(kCreateClassroom, {className, schoolId}, std::move(success), std::move(failure),
               std::move(picture));
}

void HttpConnctionManager::searchSchool_schoolRegion_lastSchoolId_pageSize_successedBlock_failedBolck(
    const std::string& schoolName, const std::string& region, const std::string& lastId,
    const std::string& pageSize, SuccessBlock success, FailedBlock failure) {
    runCommand(kSearchSchool, {schoolName, region, lastId, pageSize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::searchSchool_schoolRegion_successedBlock_failedBolck(const std::string& schoolName,
                                                                                const std::string& region,
                                                                                SuccessBlock success,
                                                                                FailedBlock failure) {
    // The region still has to be given in this short form; only the paging is filled in. "Hill"
    // with region "8" gives schoolName=Hill, region=8, id=0, pageSize=10.
    runCommand(kSearchSchool, {schoolName, region, kFirstItem, kPageSize}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::applyTeacher_fileUploadData_successedBlock_failedBolck(
    const std::string& description, std::optional<std::string> picture, SuccessBlock success,
    FailedBlock failure) {
    // The description is the row's only text field and is sent as desc. The supporting picture
    // travels beside it, so it does not count as position 1.
    runCommand(kApplyTeacher, {description}, std::move(success), std::move(failure), std::move(picture));
}

void HttpConnctionManager::kickoffClassroomMember_classroomId_successedBlock_failedBolck(
    const std::string& userId, const std::string& classroomId, SuccessBlock success, FailedBlock failure) {
    // Here the order of parameters, list and row is the same, user before classroom. Anyone moving
    // a call over from the approval method has to turn the two ids round.
    runCommand(kKickoffClassroomMember, {userId, classroomId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::findInterstedClassroomList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kFindInterstedClassroomList, {}, std::move(success), std::move(failure));
}

}  // namespace lumesca
