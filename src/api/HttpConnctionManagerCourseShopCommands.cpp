// The course shop (package pages, search, free trials, package detail, unbought courses, notes, bought
// courses), the new-message badge poll, the splash picture, and two commands of home-school messages:
// cancelling a timed message and asking whether a message has attachments.

#include "api/HttpConnctionManager.h"
#include "foundation/Log.h"

namespace lumesca {
namespace {

using enum CommandUrl;

// Declares the requests as constant rows and sends them with one short method per row. The method
// passes runCommand its row, the values in a braced list and the success and failure blocks, and
// the row's fields pick their values from that list by position. The order in the list therefore
// has to match the numbers in the row, whatever the fields are called. Only getNewNotice prepares
// its value first, turning JSON into text; the other methods hand on what they were given.
const CommandRow kGetComboPager{
    .command = "getComboPager", .url = Gateway, .fields = {argument("type", 0), argument("zhyjyear", 1)}};
// size and page are number fields and are given as integers, unlike the page of kGetTryList, which
// is text.
const CommandRow kCourseSearch{.command = "search",
                               .url = Gateway,
                               .fields = {argument("key", 0), number("size", 1), number("page", 2)}};
// The literal comes first but takes no position, so pages is still argument 0. The page size is
// fixed at 10 for this list, while the search lets its caller choose one.
const CommandRow kGetTryList{.command = "gettrylist",
                             .url = Gateway,
                             .extend = ExtendFrom::Defaults,
                             .fields = {literal("size", "10"), argument("pages", 0)}};
const CommandRow kGetCombo{.command = "getCombo",
                           .url = Gateway,
                           .extend = ExtendFrom::Defaults,
                           .fields = {argument("type", 0), argument("id", 1), argument("subject_id", 2),
                                      argument("sub_combo_type", 3)}};
// One of two rows here wrapped in changing(), with kCancleSend: these two remove or cancel
// something, the others ask for data.
const CommandRow kDeleteNobuy = changing({.command = "deleteNobuy",
                                          .url = Gateway,
                                          .extend = ExtendFrom::Defaults,
                                          .fields = {argument("id", 0), argument("flag", 1)}});
const CommandRow kGetNobuyList{.command = "getNobuyList", .url = Gateway, .extend = ExtendFrom::Defaults};
const CommandRow kGetNoteList{.command = "getNoteList", .url = Gateway, .extend = ExtendFrom::Defaults};
const CommandRow kGetBoughtList{.command = "getBoughtList", .url = Gateway, .extend = ExtendFrom::Defaults};
const CommandRow kGetNewNotice{.command = "getNewNotice",
                               .url = Gateway,
                               .extend = ExtendFrom::Defaults,
                               .fields = {argument("last_notice", 0)}};
// The only row here with ExtendFrom::Empty; the others name ExtendFrom::Defaults or leave extend
// at the default of CommandRow.
const CommandRow kGetSplashPic{.command = "getSplashPic",
                               .url = Gateway,
                               .extend = ExtendFrom::Empty,
                               .fields = {argument("pic_type", 0)}};
// This row and the next go to TerminalClientPath, while the rows above them use Gateway.
const CommandRow kCancleSend = changing({.command = "cancleSend",
                                         .url = TerminalClientPath,
                                         .extend = ExtendFrom::Defaults,
                                         .fields = {argument("id", 0)}});
const CommandRow kIsHaveAttachment{.command = "isHaveAttachment",
                                   .url = TerminalClientPath,
                                   .extend = ExtendFrom::Defaults,
                                   .fields = {argument("id", 0), argument("time", 1)}};

}  // namespace

void HttpConnctionManager::getIndexDataWithType_zhyjyear_successBlock_failedBlock(const std::string& type,
                                                                                  const std::string& zhyjyear,
                                                                                  SuccessBlock success,
                                                                                  FailedBlock failure) {
    runCommand(kGetComboPager, {type, zhyjyear}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getAllTopicListWithKey_Size_Page_successBlock_failedBlock(
    const std::string& key, std::int64_t size, std::int64_t page, SuccessBlock success, FailedBlock failure) {
    runCommand(kCourseSearch, {key, size, page}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getFreeWatchListWithPage_successBlock_failedBlock(const std::string& page,
                                                                             SuccessBlock success,
                                                                             FailedBlock failure) {
    runCommand(kGetTryList, {page}, std::move(success), std::move(failure));
}

// resId goes out under the plain name "id". The four values are all strings, so the compiler would
// not notice if two changed places in the list.
void HttpConnctionManager::getComboWithType_resId_subject_id_sub_combo_type_successBlock_failedBlock(
    const std::string& type, const std::string& resId, const std::string& subjectId,
    const std::string& subComboType, SuccessBlock success, FailedBlock failure) {
    runCommand(kGetCombo, {type, resId, subjectId, subComboType}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deleteNobuyWithNId_flag_successBlock_failedBlock(const std::string& itemId,
                                                                            const std::string& flag,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure) {
    runCommand(kDeleteNobuy, {itemId, flag}, std::move(success), std::move(failure));
}

// The list is empty because the row has no fields; the same holds for the note list and the bought
// list below.
void HttpConnctionManager::getNobuyList_failedBlock(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetNobuyList, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getNoteList_failedBlock(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetNoteList, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getBoughtList_failedBlock(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetBoughtList, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getNewNotice_successBlock_failedBlock(const nlohmann::json& lastNotices,
                                                                 SuccessBlock success, FailedBlock failure) {
    // The server reads the records from the JSON text under the field's own name.
    const std::string text = nlohmann::json{{"last_notice", lastNotices}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    LOG_DEBUG("JSONString:{}", text);
    // Sends the finished text, not the JSON value, because the row declares last_notice as a plain
    // argument.
    runCommand(kGetNewNotice, {text}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getLoginPicWithType_successBlock_failedBlock(const std::string& picType,
                                                                        SuccessBlock success,
                                                                        FailedBlock failure) {
    runCommand(kGetSplashPic, {picType}, std::move(success), std::move(failure));
}

void HttpConnctionManager::cancleTimingSendWith_successedBlock_failedBolck(const std::string& messageId,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure) {
    runCommand(kCancleSend, {messageId}, std::move(success), std::move(failure));
}

// The message id must come first: the row reads position 0 as "id" and position 1 as "time". The
// time is passed on as the caller's text, with no parsing or check of its format here.
void HttpConnctionManager::judgeMentAttachmentWith_WithTime_successedBlock_failedBolck(
    const std::string& messageId, const std::string& time, SuccessBlock success, FailedBlock failure) {
    runCommand(kIsHaveAttachment, {messageId, time}, std::move(success), std::move(failure));
}

}  // namespace lumesca
