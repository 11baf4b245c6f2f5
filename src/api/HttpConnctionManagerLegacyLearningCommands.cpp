// The legacy interfaces server's learning modules: the head picture and password, news articles, micro-
// classroom videos, resource packets, favourites, sharing, questions and answers, online homework.

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "foundation/LoginUserUtil.h"

namespace lumesca {
namespace {

using enum CommandUrl;

// A path-addressed legacy command that also names itself in `commandtype`.
CommandRow learningNamedCommand(std::string_view command, std::string_view path,
                                std::vector<CommandField> fields) {
    // pathCommand builds the row first and the two members are overwritten afterwards, so server,
    // path, fields and everything else match the other path rows. The name is set separately from
    // the path, so both have to be edited when a command is renamed.
    CommandRow row = pathCommand(LegacyServer, path, std::move(fields));
    row.command = command;
    row.commandType = CommandTypeField::Sent;
    return row;
}

// The row has no fields: the picture is given to runCommand apart from the argument list. The
// primitive decides how it is sent.
const CommandRow kLearningHeadPicture =
    changing({.command = "updateheadphoto",
              .url = LegacyServer,
              .primitive = CommandPrimitive::UnsignedPictureUpload,
              .extend = ExtendFrom::Defaults,
              .commandType = CommandTypeField::Omitted,
              .path = "Tarnwell/interfaces/usersettings/updateheadphoto"});
// As the gateway's change: the account logged in follows as an argument the row does not send.
const CommandRow kLearningUpdatePassword =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/usersettings/updatepassword",
                         {argument("New_pwd", 0), argument("Original_pwd", 1)}));
// Holds a command name and a primitive, but sets no server, path or fields. commitFeedBack
// accordingly passes no arguments.
const CommandRow kLearningFeedback =
    changing({.command = "commitFeedBack", .primitive = CommandPrimitive::NotOffered});

// Shared by two getNewList methods. page is a whenGiven field at index 3: one method passes a
// number there, the other a null to say that no page was asked for. The page size is fixed at
// "20".
const CommandRow kLearningArticles =
    pathCommand(LegacyServer, "Tarnwell/interfaces/articleInterface/getArticleList",
                {argument("keystring", 0), argument("msgid", 1), argument("news_type", 2),
                 literal("page_size", "20"), whenGiven("page", 3)});
// Same path as kLearningArticles but a different set of fields: there is no msgid, so news_type
// moves to index 1, and updatetime takes the place of page. Only news_type_sort has a fallback,
// "-1".
const CommandRow kLearningArticlesSince =
    pathCommand(LegacyServer, "Tarnwell/interfaces/articleInterface/getArticleList",
                {argument("keystring", 0), argument("news_type", 1), argumentOr("news_type_sort", 2, "-1"),
                 literal("page_size", "20"), whenGiven("updatetime", 3)});
// Third use of the article list path. Both type fields are fixed at "-1" and the page size becomes
// the argument, at index 1, which suits the short lists sized by learningPageSizeOf.
const CommandRow kLearningArticlesByType =
    pathCommand(LegacyServer, "Tarnwell/interfaces/articleInterface/getArticleList",
                {argument("keystring", 0), literal("news_type", "-1"), literal("news_type_sort", "-1"),
                 argument("page_size", 1)});
// commentid is the second argument and the page size is fixed at "100", so the caller controls the
// position in the list but not the number of entries.
const CommandRow kLearningNewsComments =
    learningNamedCommand("getNewsCommentsList", "Tarnwell/interfaces/articleInterface/getNewsCommentsList",
                         {argument("newsid", 0), argument("commentid", 1), literal("page_size", "100")});
// The helpers nest: learningNamedCommand builds the row with its command name, and changing then
// wraps the result, as for the other rows here that submit something.
const CommandRow kLearningCommentNews = changing(
    learningNamedCommand("newsCommentSubmit", "Tarnwell/interfaces/articleInterface/newsCommentSubmit",
                         {argument("newsid", 0), argument("content", 1)}));
// Run by getNewsInformationSectionList_failedBolck. The method called
// getNewsCategoryList_failedBolck runs kLearningArticleTypes instead, so look at the row, not the
// method name, when changing either request.
const CommandRow kLearningNewsSections = learningNamedCommand(
    "getNewsCategoryList", "Tarnwell/interfaces/articleInterface/getNewsCategoryList", {});
const CommandRow kLearningNewsDetail =
    pathCommand(LegacyServer, "Tarnwell/interfaces/articleInterface/getNewsInfo", {argument("news_id", 0)});
const CommandRow kLearningArticleTypes =
    pathCommand(LegacyServer, "Tarnwell/interfaces/articleInterface/getArticleType");
const CommandRow kLearningDayCount =
    pathCommand(LegacyServer, "Tarnwell/interfaces/articleInterface/getDayCount");

const CommandRow kLearningVideoTopList =
    pathCommand(LegacyServer, "/Tarnwell/interfaces/microClassroom/getResourceTopList");
// Seven text filters at indexes 0 to 6, then page as a number at 7. The names differ from those of
// the method: studyDuration is sent as xuduan and term as period. The page size is fixed at "20".
const CommandRow kLearningVideos =
    learningNamedCommand("getvideolist", "Tarnwell/interfaces/microClassroom/getvideolist",
                         {argument("keystring", 0), argument("xuduan", 1), argument("period", 2),
                          argument("graderange", 3), argument("subject", 4), argument("version", 5),
                          argument("restype", 6), number("page", 7), literal("page_size", "20")});
// Same path and command as kLearningVideos, with six filters fixed at "-1" and page at "1". Here
// the page size is the argument, so this row returns one short list and cannot be used to page
// further.
const CommandRow kLearningUnfilteredVideos =
    learningNamedCommand("getvideolist", "Tarnwell/interfaces/microClassroom/getvideolist",
                         {argument("keystring", 0), literal("xuduan", "-1"), literal("period", "-1"),
                          literal("graderange", "-1"), literal("subject", "-1"), literal("version", "-1"),
                          literal("restype", "-1"), literal("page", "1"), argument("page_size", 1)});
// msgid is the caller's second value and the page size is the constant "100"; getvideorelevantlist
// below has the same two arguments but asks for "40".
const CommandRow kLearningVideoComments =
    learningNamedCommand("getvideocommentlist", "Tarnwell/interfaces/microClassroom/getvideocommentlist",
                         {argument("videoid", 0), argument("msgid", 1), literal("page_size", "100")});
// commentid is the constant "0", so the method offers no way to name another comment. The content
// is index 1, directly behind the video id.
const CommandRow kLearningCommentVideo =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/microClassroom/sendvideocomment",
                         {argument("videoid", 0), argument("content", 1), literal("commentid", "0")}));
const CommandRow kLearningRelatedVideos =
    learningNamedCommand("getvideorelevantlist", "Tarnwell/interfaces/microClassroom/getvideorelevantlist",
                         {argument("videoid", 0), argument("msgid", 1), literal("page_size", "40")});
// One path serves both adding and removing; the flag at index 1 tells them apart. favWithStatus
// passes "1" to add and "0" to remove, and cancelResourceStore uses the same row.
const CommandRow kLearningCollectVideo =
    changing(pathCommand(LegacyServer, "/Tarnwell/interfaces/microClassroom/collect",
                         {argument("msgid", 0), argument("flag", 1)}));
// Has the same fixed filters and argument positions as kLearningUnfilteredVideos but a path and
// command of its own, so both rows are run with the same two-entry list.
const CommandRow kLearningCollectedVideos =
    learningNamedCommand("getcollectlist", "Tarnwell/interfaces/microClassroom/getcollectlist",
                         {argument("keystring", 0), literal("xuduan", "-1"), literal("period", "-1"),
                          literal("graderange", "-1"), literal("subject", "-1"), literal("version", "-1"),
                          literal("restype", "-1"), literal("page", "1"), argument("page_size", 1)});
// Takes its ids as one string under msgids, with type fixed at "1". The path and fields are those
// of the row behind collectAskInfo's removal, kept separately, so a change to the request concerns
// both.
const CommandRow kLearningRemoveCollected =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/microClassroom/batchremcollect",
                         {argument("msgids", 0), literal("type", "1")}));
// All three values are integers from the caller, including the page size, which the article and
// comment rows fix or choose by type.
const CommandRow kLearningCollectedAnswers =
    pathCommand(LegacyServer, "Tarnwell/interfaces/microClassroom/qcollectlist",
                {number("paging_id", 0), number("pagesize", 1), number("collection_type", 2)});
// Names no path in the original; the question module takes the answers' discussions.
const CommandRow kLearningAnswerDiscussion =
    changing(learningNamedCommand("sendanswerdiscussion", "Tarnwell/interfaces/question/sendanswerdiscussion",
                                  {argument("answer_id", 0), argument("content", 1)}));

// user_type is filled from the logged-in user by getResourceFilterCategoryList, not by its caller.
const CommandRow kLearningProductTypes =
    pathCommand(LegacyServer, "Tarnwell/interfaces/product/getProductType", {argument("user_type", 0)});
// The index order differs from the method's parameter order: restype is the method's third
// parameter but index 4 here. subject falls back to "-1" when missing, while restype is declared
// as an integer that is present only when given.
const CommandRow kLearningPackets =
    pathCommand(LegacyServer, "Tarnwell/interfaces/product/getSeekResource",
                {argument("pagingid", 0), argumentOr("subject", 1, "-1"), argument("keystring", 2),
                 argument("page_size", 3), integerWhenGiven("restype", 4)});
const CommandRow kLearningRecommended = pathCommand(
    LegacyServer, "Tarnwell/interfaces/product/getRecommendInformation", {argument("restype", 0)});
// Has the same single field as kLearningRecommended; the path alone separates the recommended
// entries from the resource list.
const CommandRow kLearningPacketResources =
    pathCommand(LegacyServer, "Tarnwell/interfaces/product/getResourceList", {argument("restype", 0)});
// A packet can be asked for without a source: srcid then falls back to "-1". packageid has no
// fallback, so it has to be supplied.
const CommandRow kLearningPacketInfo =
    pathCommand(LegacyServer, "Tarnwell/interfaces/product/getpackagerescourse",
                {argumentOr("srcid", 0, "-1"), argument("packageid", 1)});
const CommandRow kLearningRelatedCourses = pathCommand(
    LegacyServer, "Tarnwell/interfaces/product/getcourserelevantlist", {argumentOr("resid", 0, "-1")});
// Here a missing resid falls back to "", where kLearningPacketInfo and kLearningRelatedCourses use
// "-1" for a missing id. The fallback belongs to the field in its own row, so do not make them
// uniform without knowing what the server accepts.
const CommandRow kLearningPacketComments =
    pathCommand(LegacyServer, "Tarnwell/interfaces/product/getcoursecomment",
                {argument("msgid", 0), argumentOr("resid", 1, ""), literal("page_size", "20")});
// commentid is a constant empty text and takes no argument position, so content is index 1
// although it is the third field.
const CommandRow kLearningPacketComment =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/product/sendUserComment",
                         {argumentOr("resid", 0, ""), literal("commentid", ""), argument("content", 1)}));
// The on or off value travels as type here, whereas the video favourite in kLearningCollectVideo
// calls it flag. "1" stands for adding and "0" for removing, as favResPacket passes them.
const CommandRow kLearningCollectPacket =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/product/insertResourceCollect",
                         {argument("msgid", 0), argument("type", 1)}));
// Same two numeric fields as kLearningCollectedResources; packets and single resources are
// separated by path.
const CommandRow kLearningCollectedPackets =
    pathCommand(LegacyServer, "Tarnwell/interfaces/product/getProductCollect",
                {number("favid", 0), number("pagesize", 1)});
const CommandRow kLearningCollectedResources =
    pathCommand(LegacyServer, "Tarnwell/interfaces/product/getResourceCollect",
                {number("favid", 0), number("pagesize", 1)});

// Seven arguments in the order of the method's parameters, two numbers and then five strings. The
// field names and the path are sent as spelt here, so correcting a spelling such as share_titile
// would change the request.
const CommandRow kLearningShare = changing(pathCommand(
    LegacyServer, "Tarnwell/interfaces/paction/sharePersonalDynami",
    {number("type", 0), number("user_type", 1), argument("share_pic_url", 2), argument("share_titile", 3),
     argument("share_sub_titile", 4), argument("share_desc", 5), argument("share_src_id", 6)}));
// The next four name no path in the original. The same-age list and the question detail take exactly the
// fields of the question module's own "sameagelist" and "questionbyid"; the two favourites get paths of
// their own beside the other favourites of their modules.
const CommandRow kLearningSameAgeList =
    pathCommand(LegacyServer, "Tarnwell/interfaces/question/sameagelist",
                {argument("userid", 0), argument("list_type", 1), number("msg_id", 2), number("page_size", 3),
                 argument("keystring", 4), number("grade", 5), number("subject", 6)});
// msg_id is declared with number because the method takes it as an integer; elsewhere in these
// rows a msgid is text.
const CommandRow kLearningQuestionDetail =
    pathCommand(LegacyServer, "Tarnwell/interfaces/question/questionbyid", {number("msg_id", 0)});
// Takes the same two numbers as kLearningStoreResource below. The rows differ in module, question
// against product, so swapping them would compile and still address the wrong one.
const CommandRow kLearningStoreAnswer = changing(pathCommand(
    LegacyServer, "Tarnwell/interfaces/question/storeanswer", {number("msg_id", 0), number("type", 1)}));
const CommandRow kLearningStoreResource = changing(pathCommand(
    LegacyServer, "Tarnwell/interfaces/product/storeresource", {number("msg_id", 0), number("type", 1)}));
// The subject type is the only choice left to the caller. date_count and date are constants, so
// repeated calls with the same type send the same fields.
const CommandRow kLearningDailyHomework =
    learningNamedCommand("getdailyhomeworklist", "Tarnwell/interfaces/onlineanswer/getdailyhomeworklist",
                         {argument("subjecttype", 0), literal("date_count", "30"), literal("date", "0")});
// The student is index 1 and the answer index 2, the reverse of uploadAnswer's parameters, where
// answer comes before studentId. The method reorders them in its call.
const CommandRow kLearningSendHomework =
    changing(learningNamedCommand("sendhomework", "Tarnwell/interfaces/onlineanswer/sendhomework",
                                  {argument("itemid", 0), argument("student_id", 1), argument("answer", 2)}));
// Run through runPictureUpload, which takes the pictures as a list beside the arguments. The
// fields and path are those of kAccountAddQuestion; the command name differs, and commandtype is
// left out here.
const CommandRow kLearningQuestionWithPictures =
    changing({.command = "addquestion",
              .url = LegacyServer,
              .primitive = CommandPrimitive::PlainPicturesUpload,
              .extend = ExtendFrom::Defaults,
              .commandType = CommandTypeField::Omitted,
              .fields = {argument("userid", 0), argument("grade", 1), argument("subject", 2),
                         argument("targetfriends", 3), argument("content", 4)},
              .path = "Tarnwell/interfaces/question/addquestion"});
// Unlike kLearningQuestionWithPictures, this row leaves commandType at its default. Index 0 is the
// question's msgid and index 1 the text; the picture is not among the fields.
const CommandRow kLearningAnswerWithPicture =
    changing({.command = "addcomment",
              .url = LegacyServer,
              .primitive = CommandPrimitive::PlainPicturesUpload,
              .extend = ExtendFrom::Defaults,
              .fields = {argument("msgid", 0), argument("content", 1)},
              .path = "Tarnwell/interfaces/question/addcomment"});

// The short lists: type 0 asks for 2 entries, any other type for 20.
const char* learningPageSizeOf(std::int64_t withType) {
    // The test is for zero alone, so a negative type also gives "20". The result points to a
    // string literal and stays valid for the whole run.
    return withType != 0 ? "20" : "2";
}

// The JSON text of the list of the dictionary's values, in the dictionary's order.
std::string learningAnswerTextOf(const nlohmann::json& answer) {
    // Starting from an array makes the result a list in every case: an answer that is not an
    // object, null included, gives "[]", the same as an empty object.
    nlohmann::json values = nlohmann::json::array();
    if (answer.is_object()) {
        // Iterating a json object yields its values, and the keys are dropped. nlohmann::json
        // keeps keys sorted as text by default, so {"2":"B","10":"C"} gives ["C","B"], because
        // "10" sorts before "2". Keys of equal length, such as "01" and "02", keep their numeric
        // order.
        for (const auto& value : answer) {
            values.push_back(value);
        }
    }
    // Without arguments dump writes compact text on one line. It throws if a string in the answer
    // is not valid UTF-8, in which case uploadAnswer is left before runCommand is reached.
    return values.dump();
}

}  // namespace

void HttpConnctionManager::uploadHeadPic_successedBlock_failedBolck(std::optional<std::string> picture,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure) {
    // The picture is moved into runCommand's last parameter, and the argument list stays empty
    // because the row has no fields. An absent picture is passed on as absent.
    runCommand(kLearningHeadPicture, {}, std::move(success), std::move(failure), std::move(picture));
}

void HttpConnctionManager::resetPassword_oldPwd_successedBlock_failedBolck(const std::string& newPwd,
                                                                           const std::string& oldPwd,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure) {
    // The new password goes first, then the old one, to match New_pwd at 0 and Original_pwd at 1;
    // both are strings, so a swap would go unnoticed by the compiler. Without a current account
    // the third entry is an empty string.
    runCommand(kLearningUpdatePassword, {newPwd, oldPwd, LoginUserUtil::accountOfCurrentLoginer().value_or("")},
               std::move(success), std::move(failure));
}

// The unnamed text is not handed on: kLearningFeedback has no field for it. What is left to this
// method is to pass both callbacks to runCommand.
void HttpConnctionManager::commitFeedBack_successedBlock_failedBolck(const std::string&, SuccessBlock success,
                                                                     FailedBlock failure) {
    runCommand(kLearningFeedback, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getNewList_msgId_newsType_successedBlock_failedBolck(const std::string& keystring,
                                                                                const std::string& msgId,
                                                                                const std::string& newsType,
                                                                                SuccessBlock success,
                                                                                FailedBlock failure) {
    // The null fills index 3, where the row expects the page. It keeps this call the same length
    // as that of the method below, which puts a real page number there.
    runCommand(kLearningArticles, {keystring, msgId, newsType, nullptr}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getNewList_msgId_page_newsType_successedBlock_failedBolck(
    const std::string& keystring, const std::string& msgId, std::int64_t page, const std::string& newsType,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kLearningArticles, {keystring, msgId, newsType, page}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getNewList_updatetime_newsType_news_type_sort_successedBlock_failedBolck(
    const std::string& keystring, const std::optional<std::string>& updatetime, const std::string& newsType,
    const std::optional<std::string>& newsTypeSort, SuccessBlock success, FailedBlock failure) {
    // The order changes between signature and list: updatetime is the second parameter but goes
    // last, at index 3, and newsType moves up to index 1. Both optional values keep their position
    // when absent.
    runCommand(kLearningArticlesSince,
               {keystring, newsType, optionalArgument(newsTypeSort), optionalArgument(updatetime)},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::getNewList_withType_msgId_successedBlock_failedBolck(const std::string& keystring,
                                                                                std::int64_t withType,
                                                                                const std::string&,
                                                                                SuccessBlock success,
                                                                                FailedBlock failure) {
    // withType does not reach the server as a type; it only selects the page size. Type 0 asks for
    // "2" articles, type 1 for "20". The unnamed message id is not used, so this list cannot be
    // continued from a given entry.
    runCommand(kLearningArticlesByType, {keystring, learningPageSizeOf(withType)}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getNewsCommentList_commentIdStr_successedBlock_failedBolck(
    const std::string& newsId, const std::string& commentId, SuccessBlock success, FailedBlock failure) {
    runCommand(kLearningNewsComments, {newsId, commentId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::commentNews_content_successedBlock_failedBolck(const std::string& newsId,
                                                                          const std::string& content,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure) {
    runCommand(kLearningCommentNews, {newsId, content}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getNewsInformationSectionList_failedBolck(SuccessBlock success,
                                                                     FailedBlock failure) {
    // The request goes to getNewsCategoryList on the server, despite the method's own name.
    runCommand(kLearningNewsSections, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getNewsDetail_successedBlock_failedBolck(const std::string& newsId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure) {
    runCommand(kLearningNewsDetail, {newsId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getNewsCategoryList_failedBolck(SuccessBlock success, FailedBlock failure) {
    // The server command here is getArticleType; the sections come from
    // getNewsInformationSectionList_failedBolck above.
    runCommand(kLearningArticleTypes, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getDaycountWithsuccessBlock_failedBolck(SuccessBlock success,
                                                                   FailedBlock failure) {
    runCommand(kLearningDayCount, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getVideoFilterCategpry_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kLearningVideoTopList, {}, std::move(success), std::move(failure));
}

// The unnamed string, msgId in the method's name, is not used: paging goes by the page number,
// which is the row's index 7. The seven strings before it are positional, so their order must
// follow the row.
void HttpConnctionManager::
    getResourceList_studyDuration_term_graderange_subject_version_restype_msgId_page_successedBlock_failedBolck(
        const std::string& keystring, const std::string& studyDuration, const std::string& term,
        const std::string& graderange, const std::string& subject, const std::string& version,
        const std::string& restype, const std::string&, std::int64_t page, SuccessBlock success,
        FailedBlock failure) {
    runCommand(kLearningVideos, {keystring, studyDuration, term, graderange, subject, version, restype, page},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::getResourceList_withType_msgId_successedBlock_failedBolck(
    const std::string& keystring, std::int64_t withType, const std::string&, SuccessBlock success,
    FailedBlock failure) {
    // As for the articles, withType only chooses between "2" and "20" entries, and the unnamed
    // message id is not used. The filters come from the row.
    runCommand(kLearningUnfilteredVideos, {keystring, learningPageSizeOf(withType)}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getResourceCommentList_msgId_successedBlock_failedBolck(const std::string& videoId,
                                                                                   const std::string& msgId,
                                                                                   SuccessBlock success,
                                                                                   FailedBlock failure) {
    runCommand(kLearningVideoComments, {videoId, msgId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::commentResource_content_successedBlock_failedBolck(const std::string& videoId,
                                                                              const std::string& content,
                                                                              SuccessBlock success,
                                                                              FailedBlock failure) {
    runCommand(kLearningCommentVideo, {videoId, content}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getRelatedResourceList_msgId_successedBlock_failedBolck(const std::string& videoId,
                                                                                   const std::string& msgId,
                                                                                   SuccessBlock success,
                                                                                   FailedBlock failure) {
    runCommand(kLearningRelatedVideos, {videoId, msgId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::favWithStatus_WithVideoId_successedBlock_failedBolck(bool favourite,
                                                                                const std::string& videoId,
                                                                                SuccessBlock success,
                                                                                FailedBlock failure) {
    // The flag is sent as text, so true becomes "1" and false "0". Passing false here is the way
    // to remove a favourite through this method.
    runCommand(kLearningCollectVideo, {videoId, favourite ? "1" : "0"}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getCollectResourceList_withType_msgId_successedBlock_failedBolck(
    const std::string& keystring, std::int64_t withType, const std::string&, SuccessBlock success,
    FailedBlock failure) {
    // Sized like the unfiltered video list: withType 0 gives a page size of "2", any other value
    // "20". The row fixes the page at "1".
    runCommand(kLearningCollectedVideos, {keystring, learningPageSizeOf(withType)}, std::move(success),
               std::move(failure));
}

// The unnamed string, flag in the method's name, is not consulted, so a caller cannot turn this
// call into an addition by passing a different flag.
void HttpConnctionManager::cancelResourceStoreWithMsgId_flag_successBlock_failedBolck(
    const std::string& msgId, const std::string&, SuccessBlock success, FailedBlock failure) {
    runCommand(kLearningCollectVideo, {msgId, 0}, std::move(success), std::move(failure));
}

void HttpConnctionManager::cancelAnswerStoreWithMsgId_flag_successBlock_failedBolck(const std::string& msgIds,
                                                                                    const std::string&,
                                                                                    SuccessBlock success,
                                                                                    FailedBlock failure) {
    // msgIds is passed on as one string, without splitting or checking. The flag string is not
    // used, as the row has no field for it.
    runCommand(kLearningRemoveCollected, {msgIds}, std::move(success), std::move(failure));
}

void HttpConnctionManager::answerListWithPagingid_pagesize_collectionType_successBlock_failedBolck(
    std::int64_t pagingId, std::int64_t pageSize, std::int64_t collectionType, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kLearningCollectedAnswers, {pagingId, pageSize, collectionType}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::addComment_content_successedBlock_failedBolck(const std::string& answerId,
                                                                         const std::string& content,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    // answerId is the answer being discussed, sent as answer_id; the video and news comments use
    // their own rows, so this method suits answers alone.
    runCommand(kLearningAnswerDiscussion, {answerId, content}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getResourceFilterCategoryList_failedBolck(SuccessBlock success,
                                                                     FailedBlock failure) {
    // The user type is read at each call, so a request made after another user has logged in
    // carries that user's type.
    runCommand(kLearningProductTypes, {LoginUserUtil::userType()}, std::move(success), std::move(failure));
}

void HttpConnctionManager::
    getResourcePacketList_subjectId_restype_WithKey_WithSize_successedBlock_failedBolck(
        const std::string& pagingId, const std::optional<std::string>& subjectId,
        const std::optional<std::string>& restype, const std::string& key, const std::string& size,
        SuccessBlock success, FailedBlock failure) {
    // The values are rearranged to the row's indexes: key and size move ahead of restype, which
    // comes last at index 4. With no subject and no restype the list still has five entries, so
    // key remains at 2 and size at 3.
    runCommand(kLearningPackets,
               {pagingId, optionalArgument(subjectId), key, size, optionalArgument(restype)},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::getStudyTopRecommend_successedBlock_failedBolck(const std::string& restype,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure) {
    runCommand(kLearningRecommended, {restype}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getResourcePacket_successedBlock_failedBolck(const std::string& restype,
                                                                        SuccessBlock success,
                                                                        FailedBlock failure) {
    runCommand(kLearningPacketResources, {restype}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getResourcePacketInfo_packetId_successedBlock_failedBolck(
    const std::optional<std::string>& srcId, const std::string& packetId, SuccessBlock success,
    FailedBlock failure) {
    // A missing source still takes up index 0, which keeps packetId at index 1; the row then
    // supplies its "-1" for srcid.
    runCommand(kLearningPacketInfo, {optionalArgument(srcId), packetId}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getResourceRelatedList_successedBlock_failedBolck(
    const std::optional<std::string>& resId, SuccessBlock success, FailedBlock failure) {
    runCommand(kLearningRelatedCourses, {optionalArgument(resId)}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getResourcePacketCommentList_resId_successedBlock_failedBolck(
    const std::string& msgid, const std::optional<std::string>& resId, SuccessBlock success,
    FailedBlock failure) {
    // The optional id is the second entry here, while in the comment upload below it is the first.
    // The row's fallback for a missing one is the empty text.
    runCommand(kLearningPacketComments, {msgid, optionalArgument(resId)}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::uploadResPacket_content_successedBlock_failedBolck(
    const std::optional<std::string>& resId, const std::string& content, SuccessBlock success,
    FailedBlock failure) {
    // optionalArgument holds index 0 for a missing resource, so the content is not shifted into
    // the resid field.
    runCommand(kLearningPacketComment, {optionalArgument(resId), content}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::favResPacket_isFav_successedBlock_failedBolck(const std::string& msgid, bool isFav,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    // true becomes "1" and false "0", sent in the field named type. cancelPackageStoreWithMsgId
    // uses the same row for removal.
    runCommand(kLearningCollectPacket, {msgid, isFav ? "1" : "0"}, std::move(success), std::move(failure));
}

// The unnamed flag string is not used; the method stands for removal whatever the caller passes
// there.
void HttpConnctionManager::cancelPackageStoreWithMsgId_flag_successBlock_failedBolck(const std::string& msgid,
                                                                                     const std::string&,
                                                                                     SuccessBlock success,
                                                                                     FailedBlock failure) {
    runCommand(kLearningCollectPacket, {msgid, 0}, std::move(success), std::move(failure));
}

void HttpConnctionManager::packageListWithFavid_pagesize_successBlock_failedBolck(std::int64_t favid,
                                                                                  std::int64_t pagesize,
                                                                                  SuccessBlock success,
                                                                                  FailedBlock failure) {
    runCommand(kLearningCollectedPackets, {favid, pagesize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::resourceListWithFavid_pagesize_successBlock_failedBolck(std::int64_t favid,
                                                                                   std::int64_t pagesize,
                                                                                   SuccessBlock success,
                                                                                   FailedBlock failure) {
    runCommand(kLearningCollectedResources, {favid, pagesize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::
    shareResourceTyoe_userType_sharePicUrl_shareTitle_subTitle_shareDes_shareSrcId_successBlock_failedBolck(
        std::int64_t type, std::int64_t userType, const std::string& sharePicUrl,
        const std::string& shareTitle, const std::string& subTitle, const std::string& shareDes,
        const std::string& shareSrcId, SuccessBlock success, FailedBlock failure) {
    // The list repeats the parameter order exactly. The five strings from sharePicUrl on have the
    // same type, so an exchange among them would compile and send, say, the title as the subtitle.
    runCommand(kLearningShare, {type, userType, sharePicUrl, shareTitle, subTitle, shareDes, shareSrcId},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::
    sameAgeUserId_listType_msgId_pageSize_keystring_grade_subject_successBlock_failedBolck(
        const std::string& userid, const std::string& listType, std::int64_t msgId, std::int64_t pageSize,
        const std::string& keystring, std::int64_t grade, std::int64_t subject, SuccessBlock success,
        FailedBlock failure) {
    // Text and numbers alternate in this list: indexes 2, 3, 5 and 6 are integers and are declared
    // with number in the row, the others are strings.
    runCommand(kLearningSameAgeList, {userid, listType, msgId, pageSize, keystring, grade, subject},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::detaileAnswerInfoWithMsgId_successBlock_failedBolck(std::int64_t msgId,
                                                                               SuccessBlock success,
                                                                               FailedBlock failure) {
    runCommand(kLearningQuestionDetail, {msgId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::storeAnswerWithMsgId_type_successBlock_failedBolck(std::int64_t msgId,
                                                                              std::int64_t type,
                                                                              SuccessBlock success,
                                                                              FailedBlock failure) {
    // The integers are passed through without a range check, so the meaning and limits of type are
    // left to the caller and the server.
    runCommand(kLearningStoreAnswer, {msgId, type}, std::move(success), std::move(failure));
}

void HttpConnctionManager::storeResourceWithMsgId_type_successBlock_failedBolck(std::int64_t msgId,
                                                                                std::int64_t type,
                                                                                SuccessBlock success,
                                                                                FailedBlock failure) {
    runCommand(kLearningStoreResource, {msgId, type}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getDailyHomeworkList_successedBlock_failedBolck(const std::string& subjectType,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure) {
    runCommand(kLearningDailyHomework, {subjectType}, std::move(success), std::move(failure));
}

void HttpConnctionManager::uploadAnswer_answer_studentId_successedBlock_failedBolck(
    const std::string& itemId, const nlohmann::json& answer, const std::string& studentId,
    SuccessBlock success, FailedBlock failure) {
    // The answer is turned into text before the call and placed behind studentId to fit the row.
    // For example item "7", student "9" and {"1":"A","2":"C"} give the list "7", "9", ["A","C"].
    runCommand(kLearningSendHomework, {itemId, studentId, learningAnswerTextOf(answer)}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::uploadQuestion_subject_targetfriends_content_arrPic_successedBlock_failedBolck(
    const std::string& grade, const std::string& subject, const std::string& targetfriends,
    const std::string& content, std::vector<std::string> pictures, SuccessBlock success,
    FailedBlock failure) {
    // After this step the list has at least one entry: no pictures become one empty string, three
    // pictures stay three. It must come before the upload, since the list is moved away there.
    if (pictures.empty()) {
        // The server reads the pictures from a "pic" part that it expects to find.
        pictures.emplace_back();
    }
    // The user id of the current login goes in front, so grade, subject, targetfriends and content
    // take indexes 1 to 4. The pictures are a separate list, not part of the numbered arguments.
    runPictureUpload(kLearningQuestionWithPictures,
                     {LoginUserUtil::userId(), grade, subject, targetfriends, content}, std::move(pictures),
                     std::move(success), std::move(failure));
}

void HttpConnctionManager::addAnswer_content_picData_successedBlock_failedBolck(
    const std::string& msgid, const std::string& content, std::optional<std::string> picData,
    SuccessBlock success, FailedBlock failure) {
    // The inner braces build a list of exactly one picture. An absent picture becomes an empty
    // string, so the upload has one entry either way, the same rule that the question upload above
    // applies to an empty list.
    runPictureUpload(kLearningAnswerWithPicture, {msgid, content},
                     {std::move(picData).value_or(std::string())}, std::move(success), std::move(failure));
}

}  // namespace lumesca
