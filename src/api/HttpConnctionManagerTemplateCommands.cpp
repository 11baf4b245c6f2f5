// Message templates, the sign-in, the older account login, app recommendations, grants and purchases,
// interested friends, and the commands of the online-chat (OL) host.

#include <algorithm>

#include "api/HttpConnctionManager.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/Bundle.h"
#include "platform/os/Device.h"

namespace lumesca {
namespace {

using enum CommandUrl;

// Shared by four rows: both template lists and both app lists. Changing it changes the page length
// asked for by all four, and a screen that compares the number of rows received with its own page
// size must change with it.
constexpr const char* kTemplatePageSize = "10";
// Both rows sent to the online-chat host use this path, so their commands differ only in their
// fields.
constexpr std::string_view kOnlineTerminal = "Tarnwell/api/terminal";

// The number in argument() is the position in the list that the calling method hands to
// runCommand. A literal takes no position, so type is 1 although it is the third field. Page "2"
// and type "1" give page=2, pageSize=10, type=1.
const CommandRow kUserTemplateList{
    .command = "userTemplateList",
    .url = Gateway,
    .fields = {argument("page", 0), literal("pageSize", kTemplatePageSize), argument("type", 1)}};
const CommandRow kUserTemplateSave =
    changing({.command = "userTemplateSave",
              .url = Gateway,
              .fields = {argument("title", 0), argument("text", 1), argument("type", 2)}});
const CommandRow kUserTemplateDelete =
    changing({.command = "userTemplateDelete", .url = Gateway, .fields = {argument("id", 0)}});
// The fixed page size sits between two caller values without shifting them: keyword, page and type
// stay 0, 1 and 2.
const CommandRow kUserTemplateSearch{.command = "userTemplateSearch",
                                     .url = Gateway,
                                     .fields = {argument("keyword", 0), argument("page", 1),
                                                literal("pageSize", kTemplatePageSize), argument("type", 2)}};
// Has no fields of its own, so userSign passes an empty list.
const CommandRow kSignIn = changing({.command = "signIn", .url = Gateway});
// The only row here that asks for an empty extend. Three of its values come from the caller; the
// fourth, term_manufacturer, is added by the login method itself.
const CommandRow kOlderLogin{.command = "login",
                             .url = Gateway,
                             .extend = ExtendFrom::Empty,
                             .fields = {argument("account", 0), argument("password", 1),
                                        argument("user_type", 2), argument("term_manufacturer", 3)}};
// Pages by an id, not by a page number: the first request sends "0" and later ones send the id
// handed in by the caller. Two methods share this row.
const CommandRow kAppList{
    .command = "appList",
    .url = Gateway,
    .fields = {argument("app_type", 0), argument("id", 1), literal("pageSize", kTemplatePageSize)}};
// The same kind of list as kAppList, but sent to another address and paged by number, so an id
// from the other list must not be passed here.
const CommandRow kGetAppList{
    .command = "getAppList",
    .url = TerminalClientPath,
    .fields = {argument("app_type", 0), argument("page", 1), literal("pageSize", kTemplatePageSize)}};
// loginToken fills its field without using a caller value, so appId is still argument 0. The same
// holds for the other rows that begin with loginToken.
const CommandRow kApiList{.command = "apiList",
                          .url = Gateway,
                          .fields = {loginToken("token"), argument("appId", 0), argument("scope", 1)}};
// api_ids is one field, so several ids have to arrive already joined in a single string; nothing
// here joins them.
const CommandRow kAppGrant =
    changing({.command = "appGrant",
              .url = Gateway,
              .fields = {loginToken("token"), argument("appId", 0), argument("api_ids", 1)}});
// Unlike kAppGrant, this row has no token field and names no api ids: the app id is its only
// argument.
const CommandRow kAppSimpleGrant =
    changing({.command = "appSimpleGrant", .url = Gateway, .fields = {argument("appId", 0)}});
const CommandRow kCompanyAppGrant =
    changing({.command = "companyAppGrant", .url = TerminalClientPath, .fields = {argument("id", 0)}});
const CommandRow kGetAppDetail{
    .command = "getAppDetail", .url = TerminalClientPath, .fields = {loginToken("token"), argument("id", 0)}};
// Takes the same id and phone as kAppPay, in the same order. Keep the two rows alike, because the
// purchase repeats both values next to the code.
const CommandRow kSendPayCode{.command = "sendPayCode",
                              .url = TerminalClientPath,
                              .fields = {loginToken("token"), argument("id", 0), argument("phone", 1)}};
const CommandRow kAppPay = changing(
    {.command = "appPay",
     .url = TerminalClientPath,
     .fields = {loginToken("token"), argument("id", 0), argument("phone", 1), argument("sms_code", 2)}});
const CommandRow kRefreshScore{.command = "refreshScore",
                               .url = TerminalClientPath,
                               .fields = {argument("type", 0), argument("causeId", 1)}};
// The address comes from the caller instead of the endpoint table. The post is unsigned and has no
// extend, origin or command type, so appToken is the only field this row asks for. Adding one of
// the others would change what the page at that address receives.
const CommandRow kPostAppHtmlView{.command = "appToken",
                                  .url = CallersUrl,
                                  .primitive = CommandPrimitive::UnsignedPost,
                                  .extend = ExtendFrom::None,
                                  .origin = OriginKind::None,
                                  .commandType = CommandTypeField::Omitted,
                                  .fields = {argument("appToken", 0)}};
const CommandRow kFindInterstedFriendList{.command = "findInterstedFriendList", .url = Gateway};
// The command sent is deleteFriend; the constant's name only tells which list the friend is
// removed from.
const CommandRow kDeleteInterestedFriend =
    changing({.command = "deleteFriend", .url = Gateway, .fields = {argument("friendId", 0)}});
// Six caller values are followed by a fixed type. All six are plain strings, so a wrong order in
// olSendMsg would still compile and put, say, the sender's name into the message text.
const CommandRow kOlSendMessage =
    changing({.command = "olSendMessage",
              .url = OnlineHost,
              .fields = {argument("chattype", 0), argument("chatid", 1), argument("fromuserid", 2),
                         argument("fromusername", 3), argument("sendcontents", 4), argument("module", 5),
                         literal("type", "1")},
              .path = kOnlineTerminal});
// Two literals stand among the arguments: ostype after argument 1 and act after argument 4. They
// use up no positions, so app, the last field, is argument 5.
const CommandRow kOlLogin{.command = "olLogin",
                          .url = OnlineHost,
                          .fields = {argument("uid", 0), argument("deviceno", 1), literal("ostype", "ios"),
                                     argument("osversion", 2), argument("devicemodel", 3),
                                     argument("appversion", 4), literal("act", "login"), argument("app", 5)},
                          .path = kOnlineTerminal};

// Works on its own copy and removes the space character only; tabs and other white space stay.
// "iPad Pro" becomes "iPadPro", and an empty text stays empty.
std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

}  // namespace

// The order inside the braces must match the argument numbers in kUserTemplateList. Both values
// are strings, so swapping them would compile and send each under the other's field name.
void HttpConnctionManager::templateManageList_templateType_successBlock_failedBolck(
    const std::string& page, const std::string& templateType, SuccessBlock success, FailedBlock failure) {
    runCommand(kUserTemplateList, {page, templateType}, std::move(success), std::move(failure));
}

void HttpConnctionManager::templateSave_templateText_templateType_successBlock_failedBolck(
    const std::string& title, const std::string& templateText, const std::string& templateType,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kUserTemplateSave, {title, templateText, templateType}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::userTemplateDelete_successBlock_failedBolck(const std::string& templateId,
                                                                       SuccessBlock success,
                                                                       FailedBlock failure) {
    runCommand(kUserTemplateDelete, {templateId}, std::move(success), std::move(failure));
}

// The keyword is handed on as typed: it is neither trimmed nor checked for being empty here.
void HttpConnctionManager::userTemplateSearch_searchPage_templateType_successBlock_failedBolck(
    const std::string& keyword, const std::string& searchPage, const std::string& templateType,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kUserTemplateSearch, {keyword, searchPage, templateType}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::userSign_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kSignIn, {}, std::move(success), std::move(failure));
}

// termManufacturer() is read at each call and appended as argument 3, which is why the row expects
// four values while the caller gives three.
void HttpConnctionManager::startLoginWithAccount_pwdCode_role_successedBlock_failedBolck(
    const std::string& account, const std::string& pwdCode, const std::string& role, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kOlderLogin, {account, pwdCode, role, termManufacturer()}, std::move(success),
               std::move(failure));
}

// Asks for the start of the list by sending the id "0". Calling the lastDataId form with "0" sends
// the same request.
void HttpConnctionManager::applicationRecommendList_successBlock_failedBolck(const std::string& appType,
                                                                             SuccessBlock success,
                                                                             FailedBlock failure) {
    runCommand(kAppList, {appType, "0"}, std::move(success), std::move(failure));
}

// Continues the list: lastDataId goes into the id field where the shorter form sends "0". The
// caller has to keep that id between calls, as no paging state is held here.
void HttpConnctionManager::applicationRecommendList_lastDataId_successBlock_failedBolck(
    const std::string& appType, const std::string& lastDataId, SuccessBlock success, FailedBlock failure) {
    runCommand(kAppList, {appType, lastDataId}, std::move(success), std::move(failure));
}

// Uses kGetAppList, so page is a page number here and not the id that the two methods above work
// with.
void HttpConnctionManager::applicationRecommendList_page_successBlock_failedBolck(const std::string& appType,
                                                                                  const std::string& page,
                                                                                  SuccessBlock success,
                                                                                  FailedBlock failure) {
    runCommand(kGetAppList, {appType, page}, std::move(success), std::move(failure));
}

// The first string is unnamed and ignored, because the row's loginToken fills the token field.
// Whatever a caller passes there has no effect, and internalAppId, the second parameter, becomes
// argument 0.
void HttpConnctionManager::internalAuthorizationInfo_internalAppId_appScope_successBlock_failedBolck(
    const std::string&, const std::string& internalAppId, const std::string& appScope, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kApiList, {internalAppId, appScope}, std::move(success), std::move(failure));
}

// Ignores its first string just as internalAuthorizationInfo does. appApiIds goes out as the
// single string it arrives as.
void HttpConnctionManager::applicationAuthorization_internalAppId_appApiIds_successBlock_failedBolck(
    const std::string&, const std::string& internalAppId, const std::string& appApiIds, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kAppGrant, {internalAppId, appApiIds}, std::move(success), std::move(failure));
}

void HttpConnctionManager::appSimpleGrant_successBlock_failedBolck(const std::string& appId,
                                                                   SuccessBlock success,
                                                                   FailedBlock failure) {
    runCommand(kAppSimpleGrant, {appId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::companyAppGrant_successBlock_failedBolck(const std::string& appId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure) {
    runCommand(kCompanyAppGrant, {appId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::appDetail_successBlock_failedBolck(const std::string& appId, SuccessBlock success,
                                                              FailedBlock failure) {
    runCommand(kGetAppDetail, {appId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::sendAppVerifyCode_phone_successedBlock_failedBolck(const std::string& appId,
                                                                              const std::string& phone,
                                                                              SuccessBlock success,
                                                                              FailedBlock failure) {
    runCommand(kSendPayCode, {appId, phone}, std::move(success), std::move(failure));
}

// Needs the smsCode in hand, so sendAppVerifyCode comes first in the flow, with the same appId and
// phone. Nothing here remembers those two between the calls; the caller passes them again.
void HttpConnctionManager::appPurchase_phone_sms_code_successBlock_failedBolck(const std::string& appId,
                                                                               const std::string& phone,
                                                                               const std::string& smsCode,
                                                                               SuccessBlock success,
                                                                               FailedBlock failure) {
    runCommand(kAppPay, {appId, phone, smsCode}, std::move(success), std::move(failure));
}

void HttpConnctionManager::refreshScore_causeId_successBlock_failedBolck(const std::string& type,
                                                                         const std::string& causeId,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kRefreshScore, {type, causeId}, std::move(success), std::move(failure));
}

// The url goes last, as the address that CallersUrl in the row calls for. The nullopt only fills
// the optional parameter before it, so that url can be given at all.
void HttpConnctionManager::postAppHtmlView_token_successBlock_failedBolck(const std::string& url,
                                                                          const std::string& token,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure) {
    runCommand(kPostAppHtmlView, {token}, std::move(success), std::move(failure), std::nullopt, url);
}

void HttpConnctionManager::maybeInterestFriend_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kFindInterstedFriendList, {}, std::move(success), std::move(failure));
}

// Removes one friend per call despite the plural in the name: friendId fills a single field.
void HttpConnctionManager::deleteFriendList_successBlock_failedBolck(const std::string& friendId,
                                                                     SuccessBlock success,
                                                                     FailedBlock failure) {
    runCommand(kDeleteInterestedFriend, {friendId}, std::move(success), std::move(failure));
}

// The parameters already stand in the row's order, chattype to module, and are passed straight
// through. The fixed type field is added by the row and is not a parameter.
void HttpConnctionManager::
    olSendMsg_chatid_fromUserId_fromUserName_sendContents_module_successBlock_failedBolck(
        const std::string& chatType, const std::string& chatId, const std::string& fromUserId,
        const std::string& fromUserName, const std::string& sendContents, const std::string& module,
        SuccessBlock success, FailedBlock failure) {
    runCommand(kOlSendMessage, {chatType, chatId, fromUserId, fromUserName, sendContents, module},
               std::move(success), std::move(failure));
}

// The parameters come as device number, then user id, but the row wants uid first, so the list
// turns them round. Keep that swap if either side is reordered. The remaining four values are read
// from the device, the bundle and the logged-in role at the time of the call.
void HttpConnctionManager::getOLParam_userid_successBlock_failedBolck(const std::string& deviceNo,
                                                                      const std::string& userId,
                                                                      SuccessBlock success,
                                                                      FailedBlock failure) {
    const os::Device& device = os::Device::current();
    // Only the teacher check decides the name: a user for whom isTeacher() is false, whatever the
    // role, gets the second one. It must be worked out per call, since the role can change with
    // the login.
    const char* app = LoginUserUtil::isTeacher() ? "Brevane" : "Skolva";
    runCommand(kOlLogin,
               {userId, deviceNo, device.systemVersion(), withoutBlanks(device.model()),
                os::Bundle::main().build(), app},
               std::move(success), std::move(failure));
}

// Builds the whole address itself. It adds a "?" in every case, so url must come without a query
// of its own, and an empty parameter list leaves the address ending in "?". The fields a="1&2" and
// b="x" give "?a=1%262&b=x".
void HttpConnctionManager::sendOLGetRequest_parameters_successBlock_failedBolck(const std::string& url,
                                                                                const ApiFields& parameters,
                                                                                SuccessBlock success,
                                                                                FailedBlock failure) {
    // Escaped one by one, so that a value holding "&", "=" or "#" stays one value.
    std::string query = url + "?";
    // Fields are written in list order and repeated names are all kept. The "&" goes before each
    // field but the first, so none is left at the end.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        query += (i == 0 ? "" : "&") + encodeToPercentEscapeString(parameters[i].first) + "=" +
                 encodeToPercentEscapeString(parameters[i].second);
    }
    // The fields are already part of the address, so no separate ones are passed; giving them here
    // as well would hand them over twice.
    startNormalGetWith_paragram_successedBlock_failedBolck(query, nullptr, std::move(success),
                                                           std::move(failure));
}

// The fields go on unescaped, unlike in the GET above. Escaping them here too would risk encoding
// the values twice.
void HttpConnctionManager::sendOLPostRequest_parameters_successBlock_failedBolck(const std::string& url,
                                                                                 const ApiFields& parameters,
                                                                                 SuccessBlock success,
                                                                                 FailedBlock failure) {
    startOLPostWith_paragram_successedBlock_failedBolck(url, parameters, std::move(success),
                                                        std::move(failure));
}

}  // namespace lumesca
