// The app centre on the terminal client paths (the user's apps, all apps, details, grants, launch
// addresses) and the topic circles on the terminal gateway (circles, labels, cards, comments, praise and
// card pictures).

#include "api/HttpConnctionManager.h"

namespace lumesca {
namespace {

using enum CommandUrl;

// The app centre asks for the apps of this client kind.
constexpr const char* kClientAppType = "2";

// A row pairs the field names of a request with positions in the braced list that the method below
// hands to runCommand: argument("type", 0) takes the first string there, while a literal carries
// its value in the row itself. Calling the method with "1" therefore fills type with 1 and
// app_type with 2, and no caller can choose the second. The designators must stay in the order in
// which CommandRow declares its members, or the row does not compile.
const CommandRow kGetMyApps{.command = "getMyApps",
                            .url = TerminalClientPath,
                            .extend = ExtendFrom::Defaults,
                            .fields = {argument("type", 0), literal("app_type", kClientAppType)}};
// The page size is fixed at 10 here, so callers choose only which page they want. Literals take no
// position in the argument list, which is why page is 0 although it stands second among the
// fields. The arguments "3", "1", "2", "0" give page 3, period 1, user_type 2 and pay_state 0,
// next to page_size 10 and app_type 2.
const CommandRow kGetAllApps{
    .command = "getAllApps",
    .url = TerminalClientPath,
    .extend = ExtendFrom::Defaults,
    .fields = {literal("page_size", "10"), argument("page", 0), argument("period", 1),
               argument("user_type", 2), argument("pay_state", 3), literal("app_type", kClientAppType)}};
// The client kind is stated here as in the two list rows, so a detail request names the same kind
// as the list the app was picked from.
const CommandRow kGetAppDetails{.command = "getAppDetails",
                                .url = TerminalClientPath,
                                .extend = ExtendFrom::Defaults,
                                .fields = {argument("id", 0), literal("app_type", kClientAppType)}};
// Wrapped in changing, unlike the lookups around it, because a grant is an action and not a read,
// even though the method that runs it is named like a getter.
const CommandRow kCompanyAppGrantNew =
    changing({.command = "companyAppGrantNew",
              .url = TerminalClientPath,
              .extend = ExtendFrom::Defaults,
              .fields = {argument("id", 0), argument("type", 1), argument("service_id", 2),
                         argument("recommend_code", 3)}});
// This row carries no app_type, unlike the other app lookups: the app id and the source id are its
// only own fields.
const CommandRow kGetAppUrl{.command = "getAppURL",
                            .url = TerminalClientPath,
                            .extend = ExtendFrom::Defaults,
                            .fields = {argument("id", 0), argument("source_id", 1)}};
// Here the caller supplies the page size, and it comes before the page. The app list row above has
// the page first and its size fixed, so an argument list cannot be carried over from one to the
// other.
const CommandRow kGetTopicGroup{.command = "getTopicGroup",
                                .url = Gateway,
                                .extend = ExtendFrom::Defaults,
                                .fields = {argument("page_size", 0), argument("page", 1)}};
const CommandRow kGetLabels{.command = "getLabels",
                            .url = Gateway,
                            .extend = ExtendFrom::Defaults,
                            .fields = {argument("topic_id", 0)}};
// Six positions have to line up with the list in the method that runs this row. Adding a field in
// the middle means renumbering the later ones and changing that list in the same edit, since a
// position is just a number and the compiler cannot tell that two strings have changed places.
const CommandRow kGetCards{
    .command = "getCards",
    .url = Gateway,
    .extend = ExtendFrom::Defaults,
    .fields = {argument("topic_id", 0), argument("order_state", 1), argument("label_name", 2),
               argument("search", 3), argument("page_size", 4), argument("page", 5)}};
const CommandRow kGetCardDetail{.command = "getCardDetail",
                                .url = Gateway,
                                .extend = ExtendFrom::Defaults,
                                .fields = {argument("card_id", 0)}};
// The card id comes first and the paging pair follows, size before page, the same order as in the
// other paged circle rows.
const CommandRow kGetComments{
    .command = "getComments",
    .url = Gateway,
    .extend = ExtendFrom::Defaults,
    .fields = {argument("card_id", 0), argument("page_size", 1), argument("page", 2)}};
// The picture reference travels in the field url as ordinary text. The picture itself goes
// separately through the attachment row further down, which is the one that uses an upload
// primitive.
const CommandRow kPushCard = changing(
    {.command = "pushCard",
     .url = Gateway,
     .extend = ExtendFrom::Defaults,
     .fields = {argument("topic_id", 0), argument("url", 1), argument("title", 2), argument("content", 3)}});
const CommandRow kPushComment = changing({.command = "pushComment",
                                          .url = Gateway,
                                          .extend = ExtendFrom::Defaults,
                                          .fields = {argument("card_id", 0), argument("content", 1)}});
// This row and the next take the same three arguments and differ only in the command name, so a
// change to the fields of one usually has to be weighed for the other.
const CommandRow kGetMyCards{
    .command = "getMyCards",
    .url = Gateway,
    .extend = ExtendFrom::Defaults,
    .fields = {argument("search", 0), argument("page_size", 1), argument("page", 2)}};
const CommandRow kGetMyReplyCards{
    .command = "getMyReplyCards",
    .url = Gateway,
    .extend = ExtendFrom::Defaults,
    .fields = {argument("search", 0), argument("page_size", 1), argument("page", 2)}};
// The card's id goes out under the name id here, whereas the detail, comment list and new comment
// rows call it card_id. The two names are not interchangeable between rows.
const CommandRow kPushZan = changing({.command = "pushZan",
                                      .url = Gateway,
                                      .extend = ExtendFrom::Defaults,
                                      .fields = {argument("id", 0), argument("state", 1)}});
// No fields are listed, so the argument list for this row is empty and the picture is handed to
// runCommand as a separate last parameter. It also differs from the other circle rows in its
// address, GatewayFolder, and in the all-lowercase command name; the spelling has to be kept as it
// stands.
const CommandRow kSendCardAttachment = changing({.command = "sendcardattachment",
                                                 .url = GatewayFolder,
                                                 .primitive = CommandPrimitive::SignedDirectPictureUpload,
                                                 .extend = ExtendFrom::Defaults});

}  // namespace

// The blocks are taken by value and moved on, so this method no longer holds a usable copy once
// runCommand has been called. Anything added after that call must not touch success or failure.
// The other methods here follow the same pattern.
void HttpConnctionManager::getMyAppListWithAppType_SuccessBlock_failedBlock(const std::string& type,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure) {
    runCommand(kGetMyApps, {type}, std::move(success), std::move(failure));
}

// The parameter order is the contract with the row: page is position 0, period 1, user type 2 and
// pay state 3. The strings are not checked or converted here, so an empty one is passed on as
// empty.
void HttpConnctionManager::getAppListNewWithPage_period_user_type_pay_state_successBlock_failedBlock(
    const std::string& page, const std::string& period, const std::string& userType,
    const std::string& payState, SuccessBlock success, FailedBlock failure) {
    runCommand(kGetAllApps, {page, period, userType, payState}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getAppDetailWithAppID_successBlock_failedBlock(const std::string& appId,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure) {
    runCommand(kGetAppDetails, {appId}, std::move(success), std::move(failure));
}

// Only the app id, type, service id and recommend code are passed. They share one type, so two
// swapped arguments compile without a warning and end up under each other's field names.
void HttpConnctionManager::getCompanyAppGrantWithAppID_Type_serviceID_recommendCode_successBlock_failedBlock(
    const std::string& appId, const std::string& type, const std::string& serviceId,
    const std::string& recommendCode, SuccessBlock success, FailedBlock failure) {
    runCommand(kCompanyAppGrantNew, {appId, type, serviceId, recommendCode}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getAppUrlWithAppID_Source_id_successBlock_failedBlock(const std::string& appId,
                                                                                 const std::string& sourceId,
                                                                                 SuccessBlock success,
                                                                                 FailedBlock failure) {
    runCommand(kGetAppUrl, {appId, sourceId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getTopicGroup_Page_successBlock_failedBlock(const std::string& pageSize,
                                                                       const std::string& page,
                                                                       SuccessBlock success,
                                                                       FailedBlock failure) {
    runCommand(kGetTopicGroup, {pageSize, page}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getTopicTipWithTopicID_successBlock_failedBlock(const std::string& topicId,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure) {
    runCommand(kGetLabels, {topicId}, std::move(success), std::move(failure));
}

// The list repeats the parameters in their declared order, which matches positions 0 to 5 of the
// row. For topic "7", page size "20" and page "2", the row reads topic_id from position 0,
// page_size from position 4 and page from position 5. An empty label or search text still has to
// be passed, because leaving it out would shift the positions behind it.
void HttpConnctionManager::
    getTopicListWithTopicID_OrderState_LabelName_Search_PageSize_Page_successBlock_failedBlock(
        const std::string& topicId, const std::string& orderState, const std::string& labelName,
        const std::string& search, const std::string& pageSize, const std::string& page, SuccessBlock success,
        FailedBlock failure) {
    runCommand(kGetCards, {topicId, orderState, labelName, search, pageSize, page}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getTopicCardDetailWithCardID_successBlock_failedBlock(const std::string& cardId,
                                                                                 SuccessBlock success,
                                                                                 FailedBlock failure) {
    runCommand(kGetCardDetail, {cardId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getTopicCardCommentListWithCardID_PageSize_Page_successBlock_failedBlock(
    const std::string& cardId, const std::string& pageSize, const std::string& page, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kGetComments, {cardId, pageSize, page}, std::move(success), std::move(failure));
}

// The plural names hide that images and titles are single strings: they fill the fields url and
// title unchanged, with no splitting or joining on the way.
void HttpConnctionManager::pushCardWithTopicId_Images_Titles_Content_successBlock_failedBlock(
    const std::string& topicId, const std::string& images, const std::string& titles,
    const std::string& content, SuccessBlock success, FailedBlock failure) {
    runCommand(kPushCard, {topicId, images, titles, content}, std::move(success), std::move(failure));
}

void HttpConnctionManager::pushConmmentWithCardID_Comment_successBlock_failedBlock(const std::string& cardId,
                                                                                   const std::string& comment,
                                                                                   SuccessBlock success,
                                                                                   FailedBlock failure) {
    runCommand(kPushComment, {cardId, comment}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getMyCardsWith_PageSize_Page_successBlock_failedBlock(const std::string& search,
                                                                                 const std::string& pageSize,
                                                                                 const std::string& page,
                                                                                 SuccessBlock success,
                                                                                 FailedBlock failure) {
    runCommand(kGetMyCards, {search, pageSize, page}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getMyReplyCardsWith_PageSize_Page_successBlock_failedBlock(
    const std::string& search, const std::string& pageSize, const std::string& page, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kGetMyReplyCards, {search, pageSize, page}, std::move(success), std::move(failure));
}

// The state is passed through as the caller gives it. Nothing here remembers or toggles the
// current state of the card, so the caller must work out the value it wants before calling.
void HttpConnctionManager::PushZanWith_State_successBlock_failedBlock(const std::string& cardId,
                                                                      const std::string& state,
                                                                      SuccessBlock success,
                                                                      FailedBlock failure) {
    runCommand(kPushZan, {cardId, state}, std::move(success), std::move(failure));
}

// The picture is optional and is moved on without a test, so an absent one reaches runCommand as
// an empty optional and has to be dealt with there. The empty braces are still needed, because the
// argument list comes before the blocks in the call.
void HttpConnctionManager::sendCircleAttachment_successBlock_failedBolck(std::optional<std::string> picture,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kSendCardAttachment, {}, std::move(success), std::move(failure), std::move(picture));
}

}  // namespace lumesca
