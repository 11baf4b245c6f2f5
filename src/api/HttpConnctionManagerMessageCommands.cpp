// Home-school and office messages: lists, sending, details, delivery, marks, groups, attachments, ads.

#include "api/HttpConnctionManager.h"

namespace lumesca {
namespace {

using enum CommandUrl;
using enum CommandPrimitive;

// Sends the message commands for the home-school and office sides, with one constant row for each
// command variant and one thin method that runs it. A row names the wire command, the kind of
// address and the fields; an argument or number field carries an index into the value list its
// method passes to runCommand, so row and list must change together. The methods check nothing and
// keep no state: values go on as given. They return nothing, so a caller learns the outcome
// through the success and failure blocks.
const CommandRow kGetMessageList{
    .command = "getMessageList",
    .url = TerminalClientPath,
    .fields = {argument("time", 0), argument("page", 1), argument("type", 2), argument("keyValue", 3),
               argument("smsMessageType", 4), literal("pageSize", "10"), literal("studentid", "0")}};
// Uses the same wire command as kGetMessageList, but takes studentid from the caller at index 5,
// where that row sends the literal "0". With page "2" and child "31" this row sends page=2,
// pageSize=10, studentid=31; the other would send studentid=0.
const CommandRow kGetParentMessageList{
    .command = "getMessageList",
    .url = TerminalClientPath,
    .fields = {argument("time", 0), argument("page", 1), argument("type", 2), argument("keyValue", 3),
               argument("smsMessageType", 4), literal("pageSize", "10"), argument("studentid", 5)}};
// The literal pageSize takes no index, so studentid is still index 5 although it is the seventh
// field. Making pageSize a caller's value would need an index of its own and one more entry in the
// method's list.
const CommandRow kGetOfficeMessageList{
    .command = "getOfficeMessageList",
    .url = TerminalClientPath,
    .fields = {argument("time", 0), argument("page", 1), argument("type", 2), argument("keyValue", 3),
               argument("smsMessageType", 4), literal("pageSize", "10"), argument("studentid", 5)}};
// No field refers to an index, which is why its method can pass an empty value list. The row
// members not named here keep the defaults of CommandRow.
const CommandRow kGetSubjectList{.command = "getSubjectList", .url = TerminalClientPath};
// The values at 8 and 10 are integers in the method's signature and so use number, while voteJson
// at 9 between them is text. For voicenum 12, an empty voteJson and issendself 1, the entries 8, 9
// and 10 hold 12, the empty text and 1.
const CommandRow kSendMessage =
    changing({.command = "sendMessage",
              .url = TerminalClientPath,
              .fields = {argument("smsMessageType", 0), argument("classroomIds", 1), argument("userIds", 2),
                         argument("subjectId", 3), argument("messageContent", 4), argument("picUrls", 5),
                         argument("voiceUrl", 6), argument("timing", 7), number("voicenum", 8),
                         argument("voteJson", 9), number("issendself", 10)}});
// Takes thirteen values, indexes 0 to 12. The group fields push the later ones along compared with
// kSendMessage: voicenum moves from 8 to 10 and issendself from 10 to 12, so a value list made for
// one row does not fit the other.
const CommandRow kSendOfficeMessage =
    changing({.command = "sendOfficeMessage",
              .url = TerminalClientPath,
              .fields = {argument("smsMessageType", 0), argument("groupIds", 1), argument("groupTypes", 2),
                         argument("userIds", 3), argument("userGroupIds", 4), argument("userGroupTypes", 5),
                         argument("messageContent", 6), argument("picUrls", 7), argument("voiceUrl", 8),
                         argument("timing", 9), number("voicenum", 10), argument("msgId", 11),
                         number("issendself", 12)}});
const CommandRow kGetMessageDetail{
    .command = "getMessageDetail",
    .url = TerminalClientPath,
    .fields = {argument("id", 0), argument("type", 1), argument("smsMessageType", 2)}};
// Shares its wire command with kGetMessageDetail and adds studentid. Keeping two rows means the
// field is absent from the shorter request instead of being sent empty.
const CommandRow kGetParentMessageDetail{.command = "getMessageDetail",
                                         .url = TerminalClientPath,
                                         .fields = {argument("id", 0), argument("type", 1),
                                                    argument("smsMessageType", 2), argument("studentid", 3)}};
// The fields and their indexes match kGetMessageDetail; the command string alone makes it a
// different request.
const CommandRow kGetMessageNewDetail{
    .command = "getMessageNewDetail",
    .url = TerminalClientPath,
    .fields = {argument("id", 0), argument("type", 1), argument("smsMessageType", 2)}};
const CommandRow kGetOfficeMessageDetail{.command = "getOfficeMessageDetail",
                                         .url = TerminalClientPath,
                                         .fields = {argument("id", 0), argument("type", 1),
                                                    argument("smsMessageType", 2), argument("studentid", 3)}};
// The spelling "Stutas" is part of the text sent to the server, so changing it here alone would
// ask for a different command.
const CommandRow kGetMessageStutasList{
    .command = "getMessageStutasList", .url = TerminalClientPath, .fields = {argument("id", 0)}};
// The message goes out as msgid and the receiver as userid, whereas the detail, delete and mark
// rows call the message id. Field names belong to the single command and cannot be evened out
// between rows.
const CommandRow kResendMessage = changing({.command = "resendmessage",
                                            .url = TerminalClientPath,
                                            .fields = {argument("msgid", 0), argument("userid", 1)}});
// All three values are strings, so two swapped indexes would still compile and send the message
// type under the name of the SMS type.
const CommandRow kDeleteMessage =
    changing({.command = "deleteMessage",
              .url = TerminalClientPath,
              .fields = {argument("id", 0), argument("type", 1), argument("smsMessageType", 2)}});
const CommandRow kGetMessageUnreadList{
    .command = "getMessageUnreadList", .url = TerminalClientPath, .fields = {argument("id", 0)}};
// The capital P in "UnRePly" is sent as written and has to stay in step with the server, whatever
// the C++ names become.
const CommandRow kGetMessageUnRePlyList{
    .command = "getMessageUnRePlyList", .url = TerminalClientPath, .fields = {argument("id", 0)}};
// The mark applies to a message and a student together, so both values travel with the request.
const CommandRow kMessageRead = changing({.command = "messageRead",
                                          .url = TerminalClientPath,
                                          .fields = {argument("id", 0), argument("studentid", 1)}});
const CommandRow kMessageReplied = changing({.command = "messageReplied",
                                             .url = TerminalClientPath,
                                             .fields = {argument("id", 0), argument("studentid", 1)}});
// The chosen option sits between the two identifiers: the list {"55", "B", "31"} becomes id=55,
// option=B, studentid=31.
const CommandRow kSendVote =
    changing({.command = "sendVote",
              .url = TerminalClientPath,
              .fields = {argument("id", 0), argument("option", 1), argument("studentid", 2)}});
// Goes to Gateway and takes its extension from ExtendFrom::Defaults, unlike the message rows
// above, which use TerminalClientPath and leave extend unset. Its own field list is empty, as
// nothing comes from the caller.
const CommandRow kGetHomeSchoolGroupInfo{
    .command = "getHomeSchoolGroupInfo", .url = Gateway, .extend = ExtendFrom::Defaults};
const CommandRow kGetOfficeGroupInfo{
    .command = "getOfficeGroupInfo", .url = Gateway, .extend = ExtendFrom::Defaults};
// The picture is not a field of the row. It is handed to runCommand beside the value list, and the
// primitive selects the picture upload.
const CommandRow kSendMessageAttachment =
    changing({.command = "sendMessageAttachment", .url = TerminalClientPath, .primitive = PictureUpload});
// Sends the same wire command as the picture row, so the primitive is what separates the two.
// Merging the rows would lose the choice between picture and voice upload.
const CommandRow kSendVoiceMessageAttachment =
    changing({.command = "sendMessageAttachment", .url = TerminalClientPath, .primitive = VoiceUpload});
// The field name really is "radsType" on the wire; it is a key of the request and not just a local
// name.
const CommandRow kGetRollAds{.command = "getRollAds", .url = Gateway, .fields = {argument("radsType", 0)}};
const CommandRow kGetTopic{.command = "getTopic", .url = Gateway};
// The SMS type comes first and the student second, the same order as in kGetTodayMessage, so the
// two methods build identical value lists and differ in the row they pass.
const CommandRow kGetTheLatestOneMessage{.command = "getTheLatestOneMessage",
                                         .url = TerminalClientPath,
                                         .fields = {argument("smsMessageType", 0), argument("studentid", 1)}};
const CommandRow kGetTodayMessage{.command = "getTodayMessage",
                                  .url = TerminalClientPath,
                                  .fields = {argument("smsMessageType", 0), argument("studentid", 1)}};

}  // namespace

// The caller chooses the page, sent as page, but not its length, which the row fixes at 10. There
// is no student parameter because the row supplies that field itself.
void HttpConnctionManager::getMessageList_searchPage_type_keyValue_smsMessageType_successBlock_failedBolck(
    const std::string& time, const std::string& searchPage, const std::string& type,
    const std::string& keyValue, const std::string& smsMessageType, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kGetMessageList, {time, searchPage, type, keyValue, smsMessageType}, std::move(success),
               std::move(failure));
}

// The extra childrenId is appended as the sixth value, so it lands on index 5 and goes out as
// studentid. The first five values keep the positions they have in the plain list call.
void HttpConnctionManager::
    getParentMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
        const std::string& time, const std::string& searchPage, const std::string& type,
        const std::string& keyValue, const std::string& smsMessageType, const std::string& childrenId,
        SuccessBlock success, FailedBlock failure) {
    runCommand(kGetParentMessageList, {time, searchPage, type, keyValue, smsMessageType, childrenId},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::
    getOfficeMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
        const std::string& time, const std::string& searchPage, const std::string& type,
        const std::string& keyValue, const std::string& smsMessageType, const std::string& childrenId,
        SuccessBlock success, FailedBlock failure) {
    runCommand(kGetOfficeMessageList, {time, searchPage, type, keyValue, smsMessageType, childrenId},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::getSubjectList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetSubjectList, {}, std::move(success), std::move(failure));
}

// The list repeats the order of the parameters, which is also the order of the row's indexes. Most
// of the values are strings, so the compiler would not notice two of them changing places; compare
// signature, list and row whenever one is edited.
void HttpConnctionManager::
    sendMessage_classroomIds_userIds_subjectId_messageContent_picUrls_voiceUrl_timing_voicenum_voteJson_issendself_successBlock_failedBolck(
        const std::string& smsMessageType, const std::string& classroomIds, const std::string& userIds,
        const std::string& subjectId, const std::string& messageContent, const std::string& picUrls,
        const std::string& voiceUrl, const std::string& timing, std::int64_t voicenum,
        const std::string& voteJson, int issendself, SuccessBlock success, FailedBlock failure) {
    runCommand(kSendMessage,
               {smsMessageType, classroomIds, userIds, subjectId, messageContent, picUrls, voiceUrl, timing,
                voicenum, voteJson, issendself},
               std::move(success), std::move(failure));
}

// A new value is easiest to add at the end, where it gets index 13. Putting it in the middle would
// shift each later entry and require renumbering the matching fields in kSendOfficeMessage.
void HttpConnctionManager::
    sendOfficeMessage_groupIds_groupTypes_userIds_userGroupIds_userGroupTypes_messageContent_picUrls_voiceUrl_timing_voicenum_msgId_issendself_successBlock_failedBolck(
        const std::string& smsMessageType, const std::string& groupIds, const std::string& groupTypes,
        const std::string& userIds, const std::string& userGroupIds, const std::string& userGroupTypes,
        const std::string& messageContent, const std::string& picUrls, const std::string& voiceUrl,
        const std::string& timing, std::int64_t voicenum, const std::string& msgId, int issendself,
        SuccessBlock success, FailedBlock failure) {
    runCommand(kSendOfficeMessage,
               {smsMessageType, groupIds, groupTypes, userIds, userGroupIds, userGroupTypes, messageContent,
                picUrls, voiceUrl, timing, voicenum, msgId, issendself},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::getMessageDetail_type_smsMessageType_successBlock_failedBolck(
    const std::string& messageId, const std::string& type, const std::string& smsMessageType,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kGetMessageDetail, {messageId, type, smsMessageType}, std::move(success), std::move(failure));
}

// Differs from the plain detail call by the fourth value, childrenId, which the row sends as
// studentid.
void HttpConnctionManager::getParentMessageDetail_type_smsMessageType_childrenId_successBlock_failedBolck(
    const std::string& messageId, const std::string& type, const std::string& smsMessageType,
    const std::string& childrenId, SuccessBlock success, FailedBlock failure) {
    runCommand(kGetParentMessageDetail, {messageId, type, smsMessageType, childrenId}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getMessageNewDetail_type_smsMessageType_successBlock_failedBolck(
    const std::string& messageId, const std::string& type, const std::string& smsMessageType,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kGetMessageNewDetail, {messageId, type, smsMessageType}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getOfficeMessageDetail_type_smsMessageType_childrenId_successBlock_failedBolck(
    const std::string& messageId, const std::string& type, const std::string& smsMessageType,
    const std::string& childrenId, SuccessBlock success, FailedBlock failure) {
    runCommand(kGetOfficeMessageDetail, {messageId, type, smsMessageType, childrenId}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getMessageStutasList_successBlock_failedBolck(const std::string& messageId,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kGetMessageStutasList, {messageId}, std::move(success), std::move(failure));
}

// Acts on one message and one receiverId value, which becomes userid on the wire.
void HttpConnctionManager::resendmessage_ReceiverId_successBlock_failedBolck(const std::string& messageId,
                                                                             const std::string& receiverId,
                                                                             SuccessBlock success,
                                                                             FailedBlock failure) {
    runCommand(kResendMessage, {messageId, receiverId}, std::move(success), std::move(failure));
}

// The parameter messageType is sent as type, while smsMessageType keeps its name; the two are
// separate values and both are passed on.
void HttpConnctionManager::deleteMessage_messageType_smsMessageType_successBlock_failedBolck(
    const std::string& messageId, const std::string& messageType, const std::string& smsMessageType,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kDeleteMessage, {messageId, messageType, smsMessageType}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getMessageUnreadList_successBlock_failedBolck(const std::string& messageId,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kGetMessageUnreadList, {messageId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getMessageUnRePlyList_successBlock_failedBolck(const std::string& messageId,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure) {
    runCommand(kGetMessageUnRePlyList, {messageId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::messageRead_userChildrenId_successBlock_failedBolck(
    const std::string& messageId, const std::string& userChildrenId, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kMessageRead, {messageId, userChildrenId}, std::move(success), std::move(failure));
}

// Runs its own command and does not call the read mark first, so a caller that wants both marks
// has to make both calls.
void HttpConnctionManager::messageReplied_userChildrenId_successBlock_failedBolck(
    const std::string& messageId, const std::string& userChildrenId, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kMessageReplied, {messageId, userChildrenId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::sendVote_voteOption_childrenId_successBlock_failedBolck(
    const std::string& messageId, const std::string& voteOption, const std::string& childrenId,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kSendVote, {messageId, voteOption, childrenId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getHomeSchoolGroupInfo_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetHomeSchoolGroupInfo, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getOfficeGroupInfo_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetOfficeGroupInfo, {}, std::move(success), std::move(failure));
}

// The picture is moved in as the last argument, after the blocks, and the value list stays empty
// because the row has no fields. An absent picture is not filtered out here; the empty optional
// goes on to runCommand.
void HttpConnctionManager::sendMessageAttachment_successedBlock_failedBolck(
    std::optional<std::string> picture, SuccessBlock success, FailedBlock failure) {
    runCommand(kSendMessageAttachment, {}, std::move(success), std::move(failure), std::move(picture));
}

// Follows the same path as the picture attachment, with the voice data in the same last argument.
// The row decides how that data is treated, so passing the picture row here would upload it as a
// picture.
void HttpConnctionManager::sendVoiceMessageAttachment_successedBlock_failedBolck(
    std::optional<std::string> voice, SuccessBlock success, FailedBlock failure) {
    runCommand(kSendVoiceMessageAttachment, {}, std::move(success), std::move(failure), std::move(voice));
}

void HttpConnctionManager::getRollAds_successBlock_failedBolck(const std::string& radsType,
                                                               SuccessBlock success, FailedBlock failure) {
    runCommand(kGetRollAds, {radsType}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getTopic_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetTopic, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getTheLatestOneMessage_studentId_successBlock_failedBolck(
    const std::string& smsMessageType, const std::string& studentId, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kGetTheLatestOneMessage, {smsMessageType, studentId}, std::move(success), std::move(failure));
}

// Only the row differs from the latest-message call, so the name of the constant is what to check
// when copying either method.
void HttpConnctionManager::getTodayMessage_studentId_successBlock_failedBolck(
    const std::string& smsMessageType, const std::string& studentId, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kGetTodayMessage, {smsMessageType, studentId}, std::move(success), std::move(failure));
}

}  // namespace lumesca
