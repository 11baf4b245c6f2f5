// The gateway's city topics and activities, and the class talk with its album and attachments.

#include "api/HttpConnctionManager.h"

namespace lumesca {
namespace {

// Every command of the family goes to the gateway with the current-user record's token.
CommandRow cityTopicCommand(std::string_view command, std::vector<CommandField> fields) {
    // Just the command and the fields are set, so the address, the primitive and the extend source
    // keep CommandRow's defaults. A change to those defaults reaches this whole family, unlike the
    // rows elsewhere that name them. The list is taken by value and moved in, which spares a
    // second copy.
    return CommandRow{.command = command, .fields = std::move(fields)};
}

// The topic queries send their first argument as the city.
CommandRow cityTopicPage(std::string_view command) {
    // The page size is fixed at 10 and uses no argument index, so callers pass a city and a page.
    // City "12" and page "3" go out as cityid=12, page=3 and pageSize=10.
    return cityTopicCommand(command, {argument("cityid", 0), argument("page", 1), literal("pageSize", "10")});
}

// With no fields, this row is matched by the empty argument list in getCityList_failedBolck.
const CommandRow kCityTopicCities = cityTopicCommand("getCityList", {});
// The three topic queries built here differ in their command alone. Giving one of them another
// field means writing that row out with cityTopicCommand, since an edit to cityTopicPage would
// alter all three.
const CommandRow kCityTopicList = cityTopicPage("getTopicList");
const CommandRow kCityTopicDetails = cityTopicPage("getTopicDetails");
const CommandRow kCityTopicComments = cityTopicPage("getTopicCommentList");
// Index 0 is sent as cityid, as in the topic queries, and the comment's text comes before the
// comment id.
const CommandRow kCityTopicSendComment = changing(cityTopicCommand(
    "sendTopicComment", {argument("cityid", 0), argument("content", 1), argument("commentId", 2)}));
// The single argument is sent as id, where the topic queries above name their first argument
// cityid.
const CommandRow kCityTopicClick = cityTopicCommand("sendTopicClick", {argument("id", 0)});
// Field names are part of the request, "contont" and "picurl" included. Changing a spelling here
// changes what the gateway receives, whatever the C++ parameter is called.
const CommandRow kCityTopicShare =
    changing(cityTopicCommand("shareTopicToClass", {argument("id", 0), argument("picurl", 1),
                                                    argument("contont", 2), argument("classIds", 3)}));
// Paging comes first in this row and the filters follow, and the page size is the caller's choice,
// not the fixed 10 of the topic queries.
const CommandRow kCityActivityList = cityTopicCommand(
    "getActivityList", {argument("page", 0), argument("pageSize", 1), argument("activityType", 2),
                        argument("cityName", 3), argument("activityState", 4)});
const CommandRow kCityActivityDetails = cityTopicCommand("getActivityDetails", {argument("id", 0)});
// The activity's id is the last argument here, at index 2, while the other activity rows that take
// an id read it from index 0.
const CommandRow kCityActivityComments = cityTopicCommand(
    "getActivityCommentList", {argument("page", 0), argument("pageSize", 1), argument("id", 2)});
const CommandRow kCityActivitySendComment =
    changing(cityTopicCommand("sendActivityComment", {argument("id", 0), argument("content", 1)}));
// The row does not fix a praise value: type is whatever the caller passes, next to the activity's
// id.
const CommandRow kCityActivityPraise =
    changing(cityTopicCommand("sendActivityPraise", {argument("id", 0), argument("type", 1)}));
// The activity's id is the one field, so no user is named among the arguments.
const CommandRow kCityActivityJoin = changing(cityTopicCommand("joinActivity", {argument("id", 0)}));
// Class queries lead with classid and let the caller choose both page and size.
const CommandRow kCityClassTalk =
    cityTopicCommand("getClassTalk", {argument("classid", 0), argument("page", 1), argument("pageSize", 2)});
const CommandRow kCityClassTalkDetail = cityTopicCommand("getClassTalkDetail", {argument("id", 0)});
// Replies are asked for by fromId and size, not by page and size, so a page number does not belong
// in the second position.
const CommandRow kCityClassTalkReplies =
    cityTopicCommand("getClassTalkReply", {argument("id", 0), argument("fromId", 1), argument("size", 2)});
// Takes the same three arguments in the same order as getClassTalk, so the two rows differ in
// their command alone.
const CommandRow kCityClassAlbum =
    cityTopicCommand("getClassAlbum", {argument("classid", 0), argument("page", 1), argument("pageSize", 2)});
// The picture and the video are ordinary text fields at 4 and 5. The method hands no file to
// runCommand, so any upload is a separate request.
const CommandRow kCitySendTalk = changing(
    cityTopicCommand("sendTalk", {argument("classids", 0), argument("userid", 1), argument("content", 2),
                                  argument("type", 3), argument("picurl", 4), argument("vidourl", 5)}));
// Two pairs of ids must stay apart: id and studentId at 0 and 1, then toId and toStudentId at 2
// and 3. The text comes last, at 4.
const CommandRow kCityReplyTalk =
    changing(cityTopicCommand("replyTalk", {argument("id", 0), argument("studentId", 1), argument("toId", 2),
                                            argument("toStudentId", 3), argument("content", 4)}));
// Praising a talk sends its id without a type, unlike sendActivityPraise, so the request itself
// carries no praise state.
const CommandRow kCityPraiseTalk = changing(cityTopicCommand("praiseTalk", {argument("id", 0)}));
const CommandRow kCityDeleteTalk = changing(cityTopicCommand("deleteTalk", {argument("id", 0)}));
// The field is called id, as in deleteTalk, but the method fills it with a reply's id. The command
// is what tells the two deletions apart.
const CommandRow kCityDeleteReplyTalk = changing(cityTopicCommand("deleteReplyTalk", {argument("id", 0)}));
// The picture and video rows share one command and have no fields. The upload primitive is their
// sole difference, so the choice of row is the choice of how the file is carried.
const CommandRow kCityChatPicture =
    changing({.command = "sendClassChatAttachment", .primitive = CommandPrimitive::PictureUpload});
const CommandRow kCityChatVideo =
    changing({.command = "sendClassChatAttachment", .primitive = CommandPrimitive::VideoUpload});

}  // namespace

void HttpConnctionManager::getCityList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kCityTopicCities, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getTopicList_searchPage_successBlock_failedBolck(const std::string& cityId,
                                                                            const std::string& searchPage,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure) {
    // searchPage is the page number of the query, sent as page. It is not a search text.
    runCommand(kCityTopicList, {cityId, searchPage}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getTopicDetails_searchPage_successBlock_failedBolck(const std::string& cityId,
                                                                               const std::string& searchPage,
                                                                               SuccessBlock success,
                                                                               FailedBlock failure) {
    runCommand(kCityTopicDetails, {cityId, searchPage}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getTopicCommentList_searchPage_successBlock_failedBolck(
    const std::string& cityId, const std::string& searchPage, SuccessBlock success, FailedBlock failure) {
    runCommand(kCityTopicComments, {cityId, searchPage}, std::move(success), std::move(failure));
}

void HttpConnctionManager::sendTopicComment_topicContent_commentId_successBlock_failedBolck(
    const std::string& cityId, const std::string& topicContent, const std::string& commentId,
    SuccessBlock success, FailedBlock failure) {
    // An argument list has to supply a value for each index its row reads: here 0, 1 and 2 for the
    // city, the text and the comment id.
    runCommand(kCityTopicSendComment, {cityId, topicContent, commentId}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::sendTopicClick_successBlock_failedBolck(const std::string& topicId,
                                                                   SuccessBlock success,
                                                                   FailedBlock failure) {
    runCommand(kCityTopicClick, {topicId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::shareTopicToClass_topicPicurl_topicContont_topicClassIds_successBlock_failedBolck(
    const std::string& topicId, const std::string& topicPicurl, const std::string& topicContont,
    const std::string& topicClassIds, SuccessBlock success, FailedBlock failure) {
    // The class ids travel as one string under classIds. It is passed on unsplit, so the caller
    // must already have joined several ids in the form the gateway accepts.
    runCommand(kCityTopicShare, {topicId, topicPicurl, topicContont, topicClassIds}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::
    getActivityList_pageSize_activityType_cityName_activityState_successBlock_failedBolck(
        const std::string& page, const std::string& pageSize, const std::string& activityType,
        const std::string& cityName, const std::string& activityState, SuccessBlock success,
        FailedBlock failure) {
    // Five strings in a row give the compiler nothing to check. The city is passed by name here,
    // at index 3, and not by id as in the topic queries.
    runCommand(kCityActivityList, {page, pageSize, activityType, cityName, activityState}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getActivityDetails_successBlock_failedBolck(const std::string& activityId,
                                                                       SuccessBlock success,
                                                                       FailedBlock failure) {
    runCommand(kCityActivityDetails, {activityId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getActivityCommentList_pageSize_activityId_successBlock_failedBolck(
    const std::string& page, const std::string& pageSize, const std::string& activityId, SuccessBlock success,
    FailedBlock failure) {
    // The activity id goes last to match index 2 of the row. Putting it first, as
    // getActivityDetails does, would send it as the page.
    runCommand(kCityActivityComments, {page, pageSize, activityId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::sendActivityComment_content_successBlock_failedBolck(const std::string& activityId,
                                                                                const std::string& content,
                                                                                SuccessBlock success,
                                                                                FailedBlock failure) {
    runCommand(kCityActivitySendComment, {activityId, content}, std::move(success), std::move(failure));
}

void HttpConnctionManager::sendActivityPraise_type_successBlock_failedBolck(const std::string& activityId,
                                                                            const std::string& type,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure) {
    // The type is forwarded unchecked, so an unexpected value reaches the gateway as it stands.
    runCommand(kCityActivityPraise, {activityId, type}, std::move(success), std::move(failure));
}

void HttpConnctionManager::joinActivity_successBlock_failedBolck(const std::string& activityId,
                                                                 SuccessBlock success, FailedBlock failure) {
    runCommand(kCityActivityJoin, {activityId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getClassTalk_page_pageSize_successBlock_failedBolck(const std::string& classId,
                                                                               const std::string& page,
                                                                               const std::string& pageSize,
                                                                               SuccessBlock success,
                                                                               FailedBlock failure) {
    runCommand(kCityClassTalk, {classId, page, pageSize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getClassTalkDetail_successBlock_failedBolck(const std::string& talkId,
                                                                       SuccessBlock success,
                                                                       FailedBlock failure) {
    runCommand(kCityClassTalkDetail, {talkId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getClassTalkReply_fromId_size_successBlock_failedBolck(const std::string& talkId,
                                                                                  const std::string& fromId,
                                                                                  const std::string& size,
                                                                                  SuccessBlock success,
                                                                                  FailedBlock failure) {
    // With talk "8", fromId "0" and size "20", the fields are id=8, fromId=0 and size=20.
    runCommand(kCityClassTalkReplies, {talkId, fromId, size}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getClassAlbum_page_pageSize_successBlock_failedBolck(const std::string& classId,
                                                                                const std::string& page,
                                                                                const std::string& pageSize,
                                                                                SuccessBlock success,
                                                                                FailedBlock failure) {
    runCommand(kCityClassAlbum, {classId, page, pageSize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::sendTalk_userid_content_type_picurl_vidourl_successBlock_failedBolck(
    const std::string& classIds, const std::string& userid, const std::string& content,
    const std::string& type, const std::string& picurl, const std::string& vidourl, SuccessBlock success,
    FailedBlock failure) {
    // The type and the two addresses are forwarded independently. Nothing here checks that the
    // type agrees with the address supplied, so that is up to the caller.
    runCommand(kCitySendTalk, {classIds, userid, content, type, picurl, vidourl}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::replyTalk_studentId_toId_toStudentId_content_successBlock_failedBolck(
    const std::string& talkId, const std::string& studentId, const std::string& toId,
    const std::string& toStudentId, const std::string& content, SuccessBlock success, FailedBlock failure) {
    // The method's name lists its parameters in the row's order, which makes it a quick check:
    // talk, studentId, toId, toStudentId, content.
    runCommand(kCityReplyTalk, {talkId, studentId, toId, toStudentId, content}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::praiseTalk_successBlock_failedBolck(const std::string& talkId,
                                                               SuccessBlock success, FailedBlock failure) {
    runCommand(kCityPraiseTalk, {talkId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deleteTalk_successBlock_failedBolck(const std::string& talkId,
                                                               SuccessBlock success, FailedBlock failure) {
    runCommand(kCityDeleteTalk, {talkId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deleteReplyTalk_successBlock_failedBolck(const std::string& replyId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure) {
    // Expects the id of the reply, not of the talk it belongs to; both are plain strings, so a
    // mix-up compiles.
    runCommand(kCityDeleteReplyTalk, {replyId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::sendClassChatAttachment_filetype_successBlock_failedBolck(
    std::optional<std::string> file, const std::string& filetype, SuccessBlock success, FailedBlock failure) {
    // "0" selects the picture upload and any other value, an empty string included, the video
    // upload. The file type picks the row and is not sent as a field, which is why the list is
    // empty. The file goes as a separate last argument and is moved, so it is not copied here.
    runCommand(filetype == "0" ? kCityChatPicture : kCityChatVideo, {}, std::move(success),
               std::move(failure), std::move(file));
}

}  // namespace lumesca
