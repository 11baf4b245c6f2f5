// Self-registration, regions and schools, verification codes, friends, joining a class, deleting diaries,
// photos and albums, and the question lists: commands of the legacy interfaces server and a few of the API
// server.

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"

namespace lumesca {
namespace {

using enum CommandUrl;

// The rows here tie a command to its server path and fields, and a method further down hands the
// row and a brace list to runCommand. The number in argument(name, n) is the zero-based position
// in that list, so a row and its call must be changed together: the values are plain strings, and
// a swapped pair still compiles. For addFriend with "42" the list is {"42"}, and position 0
// becomes the field id=42.
const CommandRow kRegionAddFriend =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/friend/addfriendship", {argument("id", 0)}));
const CommandRow kRegionNewFriends = pathCommand(LegacyServer, "/Tarnwell/interfaces/friend/newfriendlist");
const CommandRow kRegionConfirmFriend =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/friend/confirmfriendship",
                         {argument("id", 0), argument("inviteid", 1), argument("confirm_friendship", 2)}));
// Takes the phone first and dentify second, while the row for saving starts with the province and
// has no dentify. The two calls therefore need differently ordered lists, although both end with
// password and nickname at positions 2 and 3.
const CommandRow kRegionShowRegistration = pathCommand(
    LegacyServer, "/Tarnwell/interfaces/regiset/show",
    {argument("phone", 0), argument("dentify", 1), argument("password", 2), argument("nickname", 3)});
const CommandRow kRegionSaveRegistration = changing(pathCommand(
    LegacyServer, "/Tarnwell/interfaces/regiset/save",
    {argument("province", 0), argument("phone", 1), argument("password", 2), argument("nickname", 3)}));
const CommandRow kRegionVerifyCode = pathCommand(LegacyServer, "/Tarnwell/interfaces/common/getvalidcode",
                                                 {argument("p", 0), argument("m", 1)});
// Shared by both reset methods, so all four positions must be filled even when the caller has only
// a phone number. The phone-only method does this by giving the phone twice.
const CommandRow kRegionForgetPassword = changing(pathCommand(
    LegacyServer, "/Tarnwell/interfaces/usersettings/forgetPassword",
    {argument("useraccount", 0), argument("phone", 1), argument("vcode", 2), argument("newpwd", 3)}));
// Start of a walk down to the grades: a province id gives the cities, a city id the districts, a
// district id the schools and a school id the grades. Each step needs just the one id chosen in
// the step before it.
const CommandRow kRegionCities =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/common/getcitys", {argument("province_id", 0)});
const CommandRow kRegionDistricts =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/common/getdistricts", {argument("city_id", 0)});
const CommandRow kRegionSchools =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/common/getareaschool", {argument("district_id", 0)});
// The same path as the schools: the server tells the two apart by their field.
const CommandRow kRegionGrades =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/common/getareaschool", {argument("school_id", 0)});
// role_list is JSON text inside an ordinary field, not a nested structure. The method builds an
// array, turns it into a string and passes that string at position 1.
const CommandRow kRegionScanRegister =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/regiset/register",
                         {argument("tele_number", 0), argument("role_list", 1), argument("nickname", 2)}));
const CommandRow kRegionOnlineAnswerFriends =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/regiset/register");
// Goes to ApiServer, where the other friend rows here use LegacyServer, and its path begins with
// Tarnwellapi instead of Tarnwell. The server and the path prefix belong together and have to be
// changed as a pair.
const CommandRow kRegionChatFriends =
    pathCommand(ApiServer, "/Tarnwellapi/api/user/getFriends", {argument("id", 0)});
const CommandRow kRegionDeleteFriend =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/friend/deletefriend", {argument("id", 0)}));
// The four joinClass rows share one path and differ only in their fields. A literal takes up no
// position in the argument list, so subject_ids is position 1 even though role stands before it:
// {"12", "4"} gives class_id=12, role=1, subject_ids=4.
const CommandRow kRegionJoinScannedAsTeacher =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/joinClass",
                         {argument("class_id", 0), literal("role", "1"), argument("subject_ids", 1)}));
// Role 3 is the parent's counterpart to the teacher's role 1, with a child's name in place of the
// subjects. The typed-in variant chooses between the same two codes at run time, so a change to
// either code has to be made in both places.
const CommandRow kRegionJoinScannedAsParent =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/joinClass",
                         {argument("class_id", 0), literal("role", "3"), argument("child_name", 1)}));
// Here the role is an argument, and the class is described by grade, class and school instead of
// one id. The m_ prefix belongs to the field names only: the method reads the description under
// keys without it, so m_grade_id is filled from grade_id.
const CommandRow kRegionJoinTypedWithSubjects = changing(pathCommand(
    LegacyServer, "/Tarnwell/interfaces/joinClass",
    {argument("role", 0), argument("m_grade_id", 1), argument("m_grade_name", 2), argument("m_class_id", 3),
     argument("m_class_name", 4), argument("school_id", 5), argument("subject_ids", 6)}));
// Positions 0 to 5 must stay identical to those of the row with subjects, because the method fills
// them before it knows which of the two rows it will use. Only position 6 has a different meaning,
// child_name here and subject_ids there.
const CommandRow kRegionJoinTypedWithChild = changing(pathCommand(
    LegacyServer, "/Tarnwell/interfaces/joinClass",
    {argument("role", 0), argument("m_grade_id", 1), argument("m_grade_name", 2), argument("m_class_id", 3),
     argument("m_class_name", 4), argument("school_id", 5), argument("child_name", 6)}));
// Designated initialisers have to follow the order in which CommandRow declares its members, so a
// setting added here must go in its proper place or the row will not compile. The class id is a
// path segment and so has no field name, which is why the path ends in a slash.
const CommandRow kRegionClassQrImage{.command = "code/image/class",
                                     .url = ApiServer,
                                     .primitive = CommandPrimitive::PlainGet,
                                     .extend = ExtendFrom::None,
                                     .origin = OriginKind::None,
                                     .commandType = CommandTypeField::Omitted,
                                     .fields = {pathSegment(0)},
                                     .path = "Tarnwellapi/api/code/image/class/"};
const CommandRow kRegionDeleteDiary =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/diary/deldiary",
                         {argument("diary_id", 0), argument("target_class_id", 1)}));
const CommandRow kRegionDeletePhoto =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/album/delphoto",
                         {argument("photo_id", 0), argument("target_class_id", 1)}));
// The ids arrive as one string and stay one field. Nothing here splits or joins them, so the
// caller must already have put them in the form the server expects.
const CommandRow kRegionDeletePhotos = changing(
    pathCommand(LegacyServer, "/Tarnwell/interfaces/album/batchdelphoto", {argument("photo_ids", 0)}));
// NotOffered stands in place of a server, path and fields, so the call has no values to pass.
const CommandRow kRegionDeleteClassPhotos =
    changing({.command = "deletePhotos_classid", .primitive = CommandPrimitive::NotOffered});
// This row and the one for class albums both send a single album_id, and only the path tells the
// kinds of album apart. An id must therefore go to the method that matches its kind.
const CommandRow kRegionDeleteAlbum =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/album/delpalbum", {argument("album_id", 0)}));
const CommandRow kRegionDeleteClassAlbum =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/album/delcalbum", {argument("album_id", 0)}));
// The question lists name their command with a capital T, beside the path.
const CommandRow kRegionSameAgeQuestions = pathCommand(
    LegacyServer, "Tarnwell/interfaces/question/sameagelist",
    {literal("commandType", "getquestionlist"), literal("list_type", "ask"), argument("msg_id", 0),
     literal("page_size", "20"), argument("userid", 1), argumentOr("keystring", 2, "")});
// The message field is msgid here but msg_id in the same-age row, so the field lists cannot be
// exchanged. The page size is an argument because one caller asks for 20 and the other for 20 or
// 2. argumentOr names the value to use when an optional argument is absent: without a grade the
// request carries grade=0, and without a search key an empty keystring.
const CommandRow kRegionQuestionList =
    pathCommand(LegacyServer, "Tarnwell/interfaces/question/questionlist",
                {literal("commandType", "getquestionlist"), argument("list_type", 0), argument("msgid", 1),
                 argument("page_size", 2), argumentOr("grade", 3, "0"), argumentOr("subject", 4, "0"),
                 argument("userid", 5), argumentOr("keystring", 6, "")});
// Uses leadingInteger where the other id fields use argument, so the id is treated as a number at
// the start of the text. Callers should pass an id that begins with its digits.
const CommandRow kRegionQuestionDetail =
    pathCommand(LegacyServer, "Tarnwell/interfaces/question/questionbyid", {leadingInteger("msg_id", 0)});

// The entry of a class description, or null.
nlohmann::json regionEntryOf(const nlohmann::json& classInfo, const char* key) {
    // The object test has to come first, because value() throws a type_error when called on
    // anything but an object, a null description included. On an object, value() returns the given
    // default, here a null json, if the key is missing. The caller can then test the type of the
    // result without first checking that the key is present.
    return classInfo.is_object() ? classInfo.value(key, nlohmann::json()) : nlohmann::json();
}

}  // namespace

void HttpConnctionManager::addFriend_successedBlock_failedBolck(const std::string& userId,
                                                                SuccessBlock success, FailedBlock failure) {
    runCommand(kRegionAddFriend, {userId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getUnCheckedFriends_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kRegionNewFriends, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::confirmAddReq_isAdd_successedBlock_failedBolck(const nlohmann::json& request,
                                                                          bool isAdd, SuccessBlock success,
                                                                          FailedBlock failure) {
    // The answer is a code and not a flag: true becomes confirm_friendship=1 and false becomes 2,
    // so a refusal is never sent as 0 or left empty. Both ids are read from the request entry
    // itself, so callers can hand over an entry holding id and inviteid as it is.
    runCommand(kRegionConfirmFriend,
               {stringForKey(request, "id"), stringForKey(request, "inviteid"), isAdd ? "1" : "2"},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::getRelated_WithProviceId_WithDen_WithPwd_nickName_successedBlock_failedBolck(
    const std::string& phone, const std::string&, const std::string& dentify, const std::string& pwd,
    const std::string& nickName, SuccessBlock success, FailedBlock failure) {
    runCommand(kRegionShowRegistration, {phone, dentify, pwd, nickName}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::registerWithSkolvaAccount_WithProvice_WithPwd_nickName_successedBlock_failedBolck(
    const std::string& account, const std::string& province, const std::string& pwd,
    const std::string& nickName, SuccessBlock success, FailedBlock failure) {
    // The row begins with the province but the parameters begin with the account, so the first two
    // change places here. The account fills the phone field: account "555" with province "8" gives
    // phone=555 and province=8.
    runCommand(kRegionSaveRegistration, {province, account, pwd, nickName}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getVerifyCode_m_successedBlock_failedBolck(const std::string& p,
                                                                      const std::string& m,
                                                                      SuccessBlock success,
                                                                      FailedBlock failure) {
    runCommand(kRegionVerifyCode, {p, m}, std::move(success), std::move(failure));
}

void HttpConnctionManager::resetPasswordWithUseraccount_phone_vcode_newpwd_successedBlock_failedBolck(
    const std::string& useraccount, const std::string& phone, const std::string& vcode,
    const std::string& newpwd, SuccessBlock success, FailedBlock failure) {
    runCommand(kRegionForgetPassword, {useraccount, phone, vcode, newpwd}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::resetPasswordWithPhone_vcode_newpwd_successedBlock_failedBolck(
    const std::string& phone, const std::string& vcode, const std::string& newpwd, SuccessBlock success,
    FailedBlock failure) {
    // The phone number also serves as the account name, so "555" fills both useraccount and phone.
    // The repeated argument is intended; removing it would shift the code and the new password
    // into the wrong positions.
    runCommand(kRegionForgetPassword, {phone, phone, vcode, newpwd}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getCityInfo_successedBlock_failedBolck(const std::string& provinceId,
                                                                  SuccessBlock success, FailedBlock failure) {
    runCommand(kRegionCities, {provinceId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getZoneInfo_successedBlock_failedBolck(const std::string& cityId,
                                                                  SuccessBlock success, FailedBlock failure) {
    runCommand(kRegionDistricts, {cityId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getSchoolInfo_successedBlock_failedBolck(const std::string& districtId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure) {
    runCommand(kRegionSchools, {districtId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getGradeList_successedBlock_failedBolck(const std::string& schoolId,
                                                                   SuccessBlock success,
                                                                   FailedBlock failure) {
    runCommand(kRegionGrades, {schoolId}, std::move(success), std::move(failure));
}

// isTeacher only decides whether the entry carries subject_ids or child_name. The role code is
// taken from the caller unchanged, so role and isTeacher have to agree before the call.
void HttpConnctionManager::
    uploadScanRegister_role_classId_subjectIds_childName_nickName_isTeacher_isSynchronous_successedBlock_failedBolck(
        const std::string& tel, const std::string& role, const std::string& classId,
        const std::string& subjectIds, const std::string& childName, const std::string& nickName,
        bool isTeacher, bool, SuccessBlock success, FailedBlock failure) {
    // nlohmann reads a brace list made up of pairs that each start with a string as an object,
    // which is what allows a further key to be added by name below.
    nlohmann::json entry{{"role", role}, {"m_class_id", classId}};
    if (isTeacher) {
        entry["subject_ids"] = subjectIds;
    } else {
        entry["child_name"] = childName;
    }
    // array() yields an array even for this single entry, whereas brace-initialising a json from
    // one json value merely copies it on some compilers. Role "3", class "12" and child "Ann" give
    // [{"child_name":"Ann","m_class_id":"12","role":"3"}], the keys being sorted. dump() throws on
    // text that is not valid UTF-8, and then runCommand is not reached and neither block is called
    // from here.
    runCommand(kRegionScanRegister, {tel, nlohmann::json::array({entry}).dump(), nickName},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::getOnlineAnswerFriendList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kRegionOnlineAnswerFriends, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getsingleChatFriends_failedBolck(SuccessBlock success, FailedBlock failure) {
    // The id is read at the moment of the call, so the request follows a change of account, and a
    // caller cannot ask for another user's friends through this method.
    runCommand(kRegionChatFriends, {LoginUserUtil::userId()}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deleteFriendWithId_successedBlock_failedBolck(const std::string& userId,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kRegionDeleteFriend, {userId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::scanAddNewClass_isTeacher_subjectIds_childName_successedBlock_failedBolck(
    const nlohmann::json& classInfo, bool isTeacher, const std::string& subjectIds,
    const std::string& childName, SuccessBlock success, FailedBlock failure) {
    // Only class_id is taken from the description. The subjects or the child's name come from the
    // parameters, unlike in the typed-in variant, which looks in the description first.
    const std::string classId = stringForKey(classInfo, "class_id");
    // Each branch moves the blocks once, and only one branch runs. The value that does not fit the
    // role, a teacher's childName or a parent's subjectIds, is left out of the request.
    if (isTeacher) {
        runCommand(kRegionJoinScannedAsTeacher, {classId, subjectIds}, std::move(success),
                   std::move(failure));
    } else {
        runCommand(kRegionJoinScannedAsParent, {classId, childName}, std::move(success), std::move(failure));
    }
}

// Collects the six values both typed rows share, then chooses the row by what subject_ids in the
// description holds, not by isTeacher, and appends the seventh value to suit. A teacher with
// subject_ids "4,7" sends role=1 and subject_ids=4,7. A parent with no subjects and child_name
// "Ann" sends role=3 and child_name=Ann.
void HttpConnctionManager::inputAndAddNewClass_isTeacher_subjectIds_childName_successedBlock_failedBolck(
    const nlohmann::json& classInfo, bool isTeacher, const std::string&, const std::string& childName,
    SuccessBlock success, FailedBlock failure) {
    CommandArguments arguments{isTeacher ? "1" : "3",
                               stringForKey(classInfo, "grade_id"),
                               stringForKey(classInfo, "grade_name"),
                               stringForKey(classInfo, "class_id"),
                               stringForKey(classInfo, "class_name"),
                               stringForKey(classInfo, "school_id")};
    const nlohmann::json subjects = regionEntryOf(classInfo, "subject_ids");
    // The type test must stay on the left, since get<std::string>() throws for json that is not a
    // string and && stops before reaching it. An entry that is missing, null, of another type or
    // empty leads on to the row with child_name.
    if (subjects.is_string() && !subjects.get<std::string>().empty()) {
        arguments.emplace_back(isTeacher ? subjects.get<std::string>() : std::string());
        runCommand(kRegionJoinTypedWithSubjects, arguments, std::move(success), std::move(failure));
        // The blocks have been moved away by now, so going on would start a second join command
        // without usable callbacks.
        return;
    }
    const nlohmann::json child = regionEntryOf(classInfo, "child_name");
    // A teacher gets here only without subjects and sends an empty child_name. For a parent, a
    // string in the description wins, even an empty one; the childName parameter counts only when
    // that entry is missing or not a string.
    arguments.emplace_back(isTeacher           ? std::string()
                           : child.is_string() ? child.get<std::string>()
                                               : childName);
    runCommand(kRegionJoinTypedWithChild, arguments, std::move(success), std::move(failure));
}

void HttpConnctionManager::getQRImage_successedBlock_failedBolck(const std::string& classId,
                                                                 SuccessBlock success, FailedBlock failure) {
    runCommand(kRegionClassQrImage, {classId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deleteDiary_diary_id_successedBlock_failedBolck(const std::string& targetClassId,
                                                                           const std::string& diaryId,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure) {
    // The method receives the class first, but the row wants the diary at position 0, so the two
    // are swapped here. In deletePhoto the signature already has the row's order, so one call
    // cannot be copied from the other.
    runCommand(kRegionDeleteDiary, {diaryId, targetClassId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deletePhoto_classId_successedBlock_failedBolck(const std::string& photoId,
                                                                          const std::string& classId,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure) {
    runCommand(kRegionDeletePhoto, {photoId, classId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deletePhotos_successedBlock_failedBolck(const std::string& photoIds,
                                                                   SuccessBlock success,
                                                                   FailedBlock failure) {
    runCommand(kRegionDeletePhotos, {photoIds}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deletePhotos_classid_successedBlock_failedBolck(const std::string&,
                                                                           const std::string&,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure) {
    runCommand(kRegionDeleteClassPhotos, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deleteAlbumWithId_successedBlock_failedBolck(const std::string& albumId,
                                                                        SuccessBlock success,
                                                                        FailedBlock failure) {
    runCommand(kRegionDeleteAlbum, {albumId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deleteClassAlbumWithId_successedBlock_failedBolck(const std::string& albumId,
                                                                             SuccessBlock success,
                                                                             FailedBlock failure) {
    runCommand(kRegionDeleteClassAlbum, {albumId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::
    getAnserAndQuestionListWithType_withGrade_WithSubjectId_withListType_WithMsgId_WithSearchKey_successedBlock_failedBolck(
        std::int64_t type, const std::optional<std::string>& grade,
        const std::optional<std::string>& subjectId, const std::string&, const std::string& msgId,
        const std::optional<std::string>& searchKey, SuccessBlock success, FailedBlock failure) {
    // Type 0 has its own row, in which list_type and the page size are fixed. Grade and subject
    // have no place in it, so they do not narrow this list.
    if (type == 0) {
        runCommand(kRegionSameAgeQuestions, {msgId, LoginUserUtil::userId(), optionalArgument(searchKey)},
                   std::move(success), std::move(failure));
        return;
    }
    // Type 2 asks for answers, and every other type reaching this point asks for questions. Types
    // 1 and 2 are limited to the logged-in user, while the rest send an empty userid. So 1 gives
    // list_type=ask with the user's id, 2 gives answer with the user's id, and 3 gives ask with no
    // user. The || binds tighter than the ?:, so both comparisons belong to the condition.
    runCommand(
        kRegionQuestionList,
        {type == 2 ? "answer" : "ask", msgId, "20", optionalArgument(grade), optionalArgument(subjectId),
         type == 1 || type == 2 ? LoginUserUtil::userId() : std::string(), optionalArgument(searchKey)},
        std::move(success), std::move(failure));
}

void HttpConnctionManager::
    getAnserAndQuestionListWithType_WithSearchType_WithSearchKey_successedBlock_failedBolck(
        std::int64_t, std::int64_t searchType, const std::optional<std::string>& searchKey,
        SuccessBlock success, FailedBlock failure) {
    // Starts from msgid 0 with no user, and gives grade and subject the same "0" the row would
    // fall back to. searchType sets only the length of the list: 0 asks for 2 entries, anything
    // else for 20.
    runCommand(kRegionQuestionList,
               {"ask", "0", searchType != 0 ? "20" : "2", "0", "0", "", optionalArgument(searchKey)},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::questionDetailWithId_successedBlock_failedBolck(const std::string& questionId,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure) {
    runCommand(kRegionQuestionDetail, {questionId}, std::move(success), std::move(failure));
}

}  // namespace lumesca
