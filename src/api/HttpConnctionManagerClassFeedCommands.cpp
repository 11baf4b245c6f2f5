// The class feed on the terminal gateway: posts, comments and replies with their pictures and voice, praise,
// deletions, comment pages, the class-space background, and the chat and operation records.

#include "api/HttpConnctionManager.h"

namespace lumesca {
namespace {

using enum CommandUrl;
using enum CommandPrimitive;

// These values are compared with the caller's type to choose an upload row. The same type is also
// sent as a field, so changing a constant alters the choice of row but not what is sent.
constexpr std::string_view kPictureAttachment = "1";
constexpr std::string_view kVoiceAttachment = "2";

// Without an item id and type, class "7" goes out as clazz_id=7, dynamic_id=0, type=0 and
// page_size=25. The page size is fixed, so callers cannot ask for longer pages.
const CommandRow kGetClassSpaceList{.command = "getClassSpaceListnew",
                                    .url = Gateway,
                                    .extend = ExtendFrom::Defaults,
                                    .fields = {argument("clazz_id", 0), argumentOr("dynamic_id", 1, "0"),
                                               argumentOr("type", 2, "0"), literal("page_size", "25")}};
// Five of the nine fields have a fallback: the post id, the user, the image and the two sync
// flags, which fall back to "0". The class, type, role and content have none and must be supplied.
const CommandRow kSendDynamicMsg =
    changing({.command = "senddynamicmsg",
              .url = Gateway,
              .extend = ExtendFrom::Defaults,
              .fields = {argumentOr("id", 0, ""), argument("clazz_id", 1), argumentOr("userid", 2, ""),
                         argument("type", 3), argument("role", 4), argument("content", 5),
                         argumentOr("uploadimage", 6, ""), argumentOr("photo_sync", 7, "0"),
                         argumentOr("notice_sync", 8, "0")}});

// One attachment command, three ways of carrying its file.
CommandRow dynamicAttachment(CommandPrimitive primitive) {
    // The primitive is the one part that varies, so the three rows built from this stay alike in
    // address and fields. Uploads go to GatewayFolder, where the plain commands of this file use
    // Gateway.
    return {.command = "senddynamicattachment",
            .url = GatewayFolder,
            .primitive = primitive,
            .extend = ExtendFrom::Defaults,
            .fields = {argument("type", 0), argument("clazz_id", 1), argument("notice_sync", 2)}};
}
const CommandRow kSendDynamicPicture = changing(dynamicAttachment(SignedDirectPictureUpload));
const CommandRow kSendDynamicVoice = changing(dynamicAttachment(SignedDirectAudioUpload));
// Keeps the address and fields of the two file uploads, for attachment types that are neither
// picture nor voice.
const CommandRow kSendDynamicFieldsOnly = changing(dynamicAttachment(SignedDirectFieldsUpload));

// One command covers every praise state: the method passes its praised value as type, at index 1,
// ahead of the class.
const CommandRow kPraiseDynamicNew =
    changing({.command = "praisedynamicnew",
              .url = Gateway,
              .extend = ExtendFrom::Defaults,
              .fields = {argument("id", 0), argument("type", 1), argument("clazz_id", 2)}});
const CommandRow kGetBackground{.command = "getbackground",
                                .url = Gateway,
                                .extend = ExtendFrom::Defaults,
                                .fields = {argument("clazz_id", 0)}};
// Sends a fixed version next to the class. As a literal it takes no argument index, so the method
// still passes a single value.
const CommandRow kGetTheme{.command = "getTheme",
                           .url = Gateway,
                           .extend = ExtendFrom::Defaults,
                           .fields = {argument("clazz_id", 0), literal("version", "aa")}};
// Combines a picture upload with one field, so the class id goes in the argument list while the
// picture is handed to runCommand separately.
const CommandRow kChangeBackground = changing({.command = "changebackground",
                                               .url = GatewayFolder,
                                               .primitive = SignedDirectPictureUpload,
                                               .extend = ExtendFrom::Defaults,
                                               .fields = {argument("clazz_id", 0)}});
// The id alone does not say what is deleted; the type sent beside it is part of the request, and
// the caller must choose the matching pair.
const CommandRow kDelDynamics = changing({.command = "delDynamics",
                                          .url = Gateway,
                                          .extend = ExtendFrom::Defaults,
                                          .fields = {argument("id", 0), argument("type", 1)}});
const CommandRow kAddHxxRecord{
    .command = "addHxxRecord", .url = Gateway, .extend = ExtendFrom::Defaults, .fields = {argument("id", 0)}};
// The class field is spelt clazzid in this command and clazz_id in the other rows that carry a
// class. The names belong to each request, so do not unify them.
const CommandRow kGetCommentList{
    .command = "getCommentList",
    .url = Gateway,
    .extend = ExtendFrom::Defaults,
    .fields = {argument("id", 0), argument("clazzid", 1), argument("c_id", 2), argument("page_size", 3)}};
// isgroup is sent as text, "1" or "2", which the method derives from a bool.
const CommandRow kSaveChatRecords =
    changing({.command = "saveChatRecords",
              .url = Gateway,
              .extend = ExtendFrom::Defaults,
              .fields = {argument("isgroup", 0), argument("toId", 1), argument("type", 2),
                         argument("time", 3), argument("data", 4)}});
const CommandRow kSaveUserOperations{.command = "saveUserOperations",
                                     .url = Gateway,
                                     .extend = ExtendFrom::Defaults,
                                     .fields = {argument("data", 0)}};
const CommandRow kGetInfoPraiseShare{.command = "getinfopraiseshare",
                                     .url = Gateway,
                                     .extend = ExtendFrom::Defaults,
                                     .fields = {argument("id", 0)}};

}  // namespace

void HttpConnctionManager::getClassSpaceList_itemId_itemType_successBlock_failedBolck(
    const std::string& classId, const std::optional<std::string>& itemId,
    const std::optional<std::string>& itemType, SuccessBlock success, FailedBlock failure) {
    // An absent optional still needs its place in the list. Leaving it out would move the item
    // type from index 2 to 1 and send it as dynamic_id.
    runCommand(kGetClassSpaceList, {classId, optionalArgument(itemId), optionalArgument(itemType)},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::
    sendDynamicMsg_classId_userId_type_role_content_uploadImage_photoSync_noticSync_successBlock_failedBolck(
        const std::optional<std::string>& postId, const std::string& classId,
        const std::optional<std::string>& userId, const std::string& type, const std::string& role,
        const std::string& content, const std::optional<std::string>& uploadImage,
        const std::optional<std::string>& photoSync, const std::optional<std::string>& noticSync,
        SuccessBlock success, FailedBlock failure) {
    // The list has nine entries for indexes 0 to 8, with the optional ones wrapped where they
    // stand. A missing post id therefore leaves the class at index 1, and the row's fallback fills
    // the gap.
    runCommand(kSendDynamicMsg,
               {optionalArgument(postId), classId, optionalArgument(userId), type, role, content,
                optionalArgument(uploadImage), optionalArgument(photoSync), optionalArgument(noticSync)},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::sendDynamicAttachment_withType_withClassId_synNotice_successBlock_failedBolck(
    std::optional<std::string> file, const std::string& type, const std::string& classId,
    const std::string& synNotice, SuccessBlock success, FailedBlock failure) {
    // Type "1" picks the picture row, "2" the voice row, and anything else the fields-only row.
    // All the operands are rows with static lifetime, so the reference binds to one of them
    // without a copy and stays valid.
    const CommandRow& row = type == kPictureAttachment ? kSendDynamicPicture
                            : type == kVoiceAttachment ? kSendDynamicVoice
                                                       : kSendDynamicFieldsOnly;
    // The type is sent in each of the three cases, even though it has already chosen the row. The
    // optional file is passed along whichever row was picked.
    runCommand(row, {type, classId, synNotice}, std::move(success), std::move(failure), std::move(file));
}

void HttpConnctionManager::praisedDynamicMsg_praised_classId_successBlock_failedBolck(
    const std::string& postId, const std::string& praised, const std::string& classId, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kPraiseDynamicNew, {postId, praised, classId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getBackground_successBlock_failedBolck(const std::string& classId,
                                                                  SuccessBlock success, FailedBlock failure) {
    runCommand(kGetBackground, {classId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getTheme_successBlock_failedBolck(const std::string& classId, SuccessBlock success,
                                                             FailedBlock failure) {
    runCommand(kGetTheme, {classId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::changeBackground_withClassId_successBlock_failedBolck(
    std::optional<std::string> picture, const std::string& classId, SuccessBlock success,
    FailedBlock failure) {
    // The picture is optional and is moved on without a check, so an absent one is left for
    // runCommand to deal with.
    runCommand(kChangeBackground, {classId}, std::move(success), std::move(failure), std::move(picture));
}

void HttpConnctionManager::delDynamics_type_successBlock_failedBolck(const std::string& itemId,
                                                                     const std::string& type,
                                                                     SuccessBlock success,
                                                                     FailedBlock failure) {
    runCommand(kDelDynamics, {itemId, type}, std::move(success), std::move(failure));
}

void HttpConnctionManager::addHxxRecord_successBlock_failedBolck(const std::string& itemId,
                                                                 SuccessBlock success, FailedBlock failure) {
    runCommand(kAddHxxRecord, {itemId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getCommentList_classId_CommentId_PageSize_successBlock_failedBolck(
    const std::string& postId, const std::string& classId, const std::string& commentId,
    const std::string& pageSize, SuccessBlock success, FailedBlock failure) {
    // The post comes first and the class second, then the comment id as c_id and the page size as
    // text.
    runCommand(kGetCommentList, {postId, classId, commentId, pageSize}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::saveChatRecords_toId_type_time_data_successBlock_failedBolck(
    bool isGroup, const std::string& toId, const std::string& type, const std::string& time,
    const std::string& data, SuccessBlock success, FailedBlock failure) {
    // A group chat is sent as "1" and any other chat as "2", not "0", so the flag must not be
    // turned into text as a plain bool.
    runCommand(kSaveChatRecords, {isGroup ? "1" : "2", toId, type, time, data}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::saveUserOperations_successBlock_failedBolck(const std::string& data,
                                                                       SuccessBlock success,
                                                                       FailedBlock failure) {
    // The data is forwarded as one ready-made string, so the caller must have put it in its final
    // form.
    runCommand(kSaveUserOperations, {data}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getinfopraiseshare_successedBlock_failedBolck(const std::string& itemId,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kGetInfoPraiseShare, {itemId}, std::move(success), std::move(failure));
}

}  // namespace lumesca
