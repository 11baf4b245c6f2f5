// Contacts and invitations (share content, invitation records, greetings by SMS, contact search, student
// archives, the public phone switch), the user's settings and head picture, experience points, the
// class-network plan, and the usage counter.

#include "api/HttpConnctionManager.h"
#include "platform/os/Bundle.h"
#include "platform/os/Device.h"

namespace lumesca {
namespace {

using enum CommandUrl;
using enum CommandPrimitive;

// Runs the contact, invitation, profile, experience, class-plan and usage commands from constant
// rows, each paired with a method that supplies its values. The method lists the values in the
// order of the row's indexes and moves the blocks into runCommand; uploads pass the picture as one
// more argument. Nearly all rows share the Gateway address, and all take their extension from
// ExtendFrom::Defaults; getExp and the head picture use other addresses. Nothing is stored between
// calls, and no order of calls is imposed here.
const CommandRow kGetShareInfo{.command = "getShareInfo",
                               .url = Gateway,
                               .extend = ExtendFrom::Defaults,
                               .fields = {argument("classid", 0)}};
const CommandRow kRecordUserAction{.command = "recordUserAction",
                                   .url = Gateway,
                                   .extend = ExtendFrom::Defaults,
                                   .fields = {argument("classid", 0), argument("type", 1)}};
const CommandRow kGetBnList{.command = "getBnList", .url = Gateway, .extend = ExtendFrom::Defaults};
// Six fields, of which the caller supplies the first four. The values for deviceid at 4 and
// version at 5 are added by the method, so both have to stay at the end of its list.
const CommandRow kSendSmsToContacts =
    changing({.command = "sendSmsToContacts",
              .url = Gateway,
              .extend = ExtendFrom::Defaults,
              .fields = {argument("receiverid", 0), argument("type", 1), argument("isaliver", 2),
                         argument("content", 3), argument("deviceid", 4), argument("version", 5)}});
const CommandRow kSearchContacts{.command = "searchContacts",
                                 .url = Gateway,
                                 .extend = ExtendFrom::Defaults,
                                 .fields = {argument("key", 0)}};
// This command calls the class clazzid, while the share and action rows call it classid. The key
// belongs to the command, so the two spellings are not interchangeable.
const CommandRow kGetStudentsArchives{.command = "getStudentsArchives",
                                      .url = Gateway,
                                      .extend = ExtendFrom::Defaults,
                                      .fields = {argument("clazzid", 0)}};
// All five values are text and are told apart by index alone: {"7", "Ann", "12", "Bo", "555"}
// becomes clazzid=7, studentname=Ann, studentno=12, parentname=Bo, parenttel=555.
const CommandRow kAddStudentsArchives =
    changing({.command = "addStudentsArchives",
              .url = Gateway,
              .extend = ExtendFrom::Defaults,
              .fields = {argument("clazzid", 0), argument("studentname", 1), argument("studentno", 2),
                         argument("parentname", 3), argument("parenttel", 4)}});
const CommandRow kIsOpenPhone = changing({.command = "isOpenPhone",
                                          .url = Gateway,
                                          .extend = ExtendFrom::Defaults,
                                          .fields = {argument("clazzid", 0), argument("type", 1)}});
const CommandRow kGetUserSetting{.command = "getUserSetting", .url = Gateway, .extend = ExtendFrom::Defaults};
// Has phone at index 1, which kUpdateUserSetting lacks, so the later fields sit one place higher:
// gradeid is 2 here and 1 there, and subject is 8 against 7. Designated initializers must follow
// the member order of CommandRow, hence primitive before extend and fields.
const CommandRow kUpdateUserSettingNew =
    changing({.command = "updateUserSettingNew",
              .url = Gateway,
              .primitive = PictureUpload,
              .extend = ExtendFrom::Defaults,
              .fields = {argument("name", 0), argument("phone", 1), argument("gradeid", 2),
                         argument("classid", 3), argument("classname", 4), argument("childrenid", 5),
                         argument("childrenname", 6), argument("childcall", 7), argument("subject", 8)}});
// Takes eight values, indexes 0 to 7. Given the nine-value list of the newer command, it would
// send the phone as gradeid and shift the rest in the same way.
const CommandRow kUpdateUserSetting =
    changing({.command = "updateUserSetting",
              .url = Gateway,
              .primitive = PictureUpload,
              .extend = ExtendFrom::Defaults,
              .fields = {argument("name", 0), argument("gradeid", 1), argument("classid", 2),
                         argument("classname", 3), argument("childrenid", 4), argument("childrenname", 5),
                         argument("childcall", 6), argument("subject", 7)}});
// The one row here with a path of its own, joined with the GatewayHost address kind and with the
// command type field omitted. Changing the command string alone would therefore leave the path
// pointing at the same place.
const CommandRow kGetExp{.command = "getExp",
                         .url = GatewayHost,
                         .extend = ExtendFrom::Defaults,
                         .commandType = CommandTypeField::Omitted,
                         .path = "Tarnwell/api/experience/getExp"};
// The middle value, mos, is an integer in the method and so uses number; the text values around it
// use argument.
const CommandRow kGetVClassSurplus{.command = "getVClassSurplus",
                                   .url = Gateway,
                                   .extend = ExtendFrom::Defaults,
                                   .fields = {argument("type", 0), number("mos", 1), argument("tel", 2)}};
// The wire command is the general "uploadFile", so the type value has to travel with the picture.
// It also differs from the setting uploads in both address kind and primitive, so it cannot simply
// borrow their row.
const CommandRow kUploadHeadPicture =
    changing({.command = "uploadFile",
              .url = GatewayFolder,
              .primitive = SignedDirectPictureUpload,
              .extend = ExtendFrom::Defaults,
              .fields = {argument("userid", 0), argument("clazzid", 1), argument("type", 2)}});
const CommandRow kStatisticsData{.command = "statisticsData",
                                 .url = Gateway,
                                 .extend = ExtendFrom::Defaults,
                                 .fields = {argument("type", 0), argument("time", 1), argument("desid", 2)}};

}  // namespace

// An empty classId is not stopped here; it goes on to runCommand like any other value.
void HttpConnctionManager::getShareInfo_successedBlock_failedBlock(const std::string& classId,
                                                                   SuccessBlock success,
                                                                   FailedBlock failure) {
    runCommand(kGetShareInfo, {classId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::recordUserAction_type_successedBlock_failedBlock(const std::string& classId,
                                                                            const std::string& type,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure) {
    runCommand(kRecordUserAction, {classId, type}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getBnList_failedBlock(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetBnList, {}, std::move(success), std::move(failure));
}

// The device identifier and the short app version are read afresh on each call, so callers neither
// pass nor cache them. They fill positions 4 and 5; a new caller's value placed before them would
// move both and need new indexes in the row.
void HttpConnctionManager::sendSmsToContacts_type_isaliver_content_successedBlock_failedBlock(
    const std::string& receiverId, const std::string& type, const std::string& isaliver,
    const std::string& content, SuccessBlock success, FailedBlock failure) {
    runCommand(kSendSmsToContacts,
               {receiverId, type, isaliver, content, os::Device::current().vendorIdentifier(),
                os::Bundle::main().shortVersion()},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::SearchContactWithKey_successBlock_failedBlock(const std::string& key,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kSearchContacts, {key}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getStudentDocumentsListWithClassID_successBlock_failedBlock(
    const std::string& classId, SuccessBlock success, FailedBlock failure) {
    runCommand(kGetStudentsArchives, {classId}, std::move(success), std::move(failure));
}

// The parameter studentId goes out as studentno, and parentTel as parenttel.
void HttpConnctionManager::
    addStudentDocumentWithClassID_StudentName_StudentID_ParentName_Parenttel_successBlock_failedBlock(
        const std::string& classId, const std::string& studentName, const std::string& studentId,
        const std::string& parentName, const std::string& parentTel, SuccessBlock success,
        FailedBlock failure) {
    runCommand(kAddStudentsArchives, {classId, studentName, studentId, parentName, parentTel},
               std::move(success), std::move(failure));
}

// The type value is passed on unread, so this method does not itself decide whether the phone is
// opened or closed.
void HttpConnctionManager::publicTelWithClassID_Type_successBlock_failedBlock(const std::string& classId,
                                                                              const std::string& type,
                                                                              SuccessBlock success,
                                                                              FailedBlock failure) {
    runCommand(kIsOpenPhone, {classId, type}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getUserSetting_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetUserSetting, {}, std::move(success), std::move(failure));
}

// The picture comes first in the signature but last in the runCommand call, outside the indexed
// values. Counting starts at name, which is index 0, so the parameter positions are one higher
// than the row's indexes.
void HttpConnctionManager::
    updateUserSettingNewWithImage_name_phone_gradeid_classid_classname_childrenid_childrenname_childcall_subject_successedBlock_failedBolck(
        std::optional<std::string> picture, const std::string& name, const std::string& phone,
        const std::string& gradeId, const std::string& classId, const std::string& className,
        const std::string& childrenId, const std::string& childrenName, const std::string& childCall,
        const std::string& subject, SuccessBlock success, FailedBlock failure) {
    runCommand(kUpdateUserSettingNew,
               {name, phone, gradeId, classId, className, childrenId, childrenName, childCall, subject},
               std::move(success), std::move(failure), std::move(picture));
}

// Follows the same pattern without a phone. Because the picture is optional, a caller can pass
// std::nullopt; that state is handed on unchanged and not turned into an empty string.
void HttpConnctionManager::
    updateUserSetting_Name_Gradeid_Classid_Classname_Childrenid_Childrenname_Childcall_Subject_successedBlock_failedBolck(
        std::optional<std::string> picture, const std::string& name, const std::string& gradeId,
        const std::string& classId, const std::string& className, const std::string& childrenId,
        const std::string& childrenName, const std::string& childCall, const std::string& subject,
        SuccessBlock success, FailedBlock failure) {
    runCommand(kUpdateUserSetting,
               {name, gradeId, classId, className, childrenId, childrenName, childCall, subject},
               std::move(success), std::move(failure), std::move(picture));
}

// No value comes from the caller, so the row and its defaults settle the whole request.
void HttpConnctionManager::getExp_failedBlock(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetExp, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getClassLatticeSearchType_mos_tel_successBlock_failedBlock(const std::string& type,
                                                                                      std::int64_t mos,
                                                                                      const std::string& tel,
                                                                                      SuccessBlock success,
                                                                                      FailedBlock failure) {
    runCommand(kGetVClassSurplus, {type, mos, tel}, std::move(success), std::move(failure));
}

// The three identifying values form the indexed list, and the picture travels separately behind
// the blocks. Adding it to the list would give it an index that no field in the row reads.
void HttpConnctionManager::changeHeadPic_withUserId_withClassId_withType_successBlock_failedBolck(
    std::optional<std::string> picture, const std::string& userId, const std::string& classId,
    const std::string& type, SuccessBlock success, FailedBlock failure) {
    runCommand(kUploadHeadPicture, {userId, classId, type}, std::move(success), std::move(failure),
               std::move(picture));
}

// The time is supplied by the caller as text and is neither filled in nor reformatted here, so its
// format is the caller's responsibility.
void HttpConnctionManager::statisticsData_Time_Desid_successBlock_failedBolck(const std::string& type,
                                                                              const std::string& time,
                                                                              const std::string& desid,
                                                                              SuccessBlock success,
                                                                              FailedBlock failure) {
    runCommand(kStatisticsData, {type, time, desid}, std::move(success), std::move(failure));
}

}  // namespace lumesca
