// The city channel on the terminal client paths (rolling ads, local news, activities, resources, home
// data), its share counter, and the campaigns (time window, events, winnings, prize phone check, the
// red-envelope share link and the record of a share).

#include "api/ApiEndpoints.h"
#include "api/HttpConnctionManager.h"
#include "platform/os/Bundle.h"
#include "platform/os/Device.h"

namespace lumesca {
namespace {

using enum CommandUrl;

// A city-channel command: its city and its own fields, on its terminal client path.
CommandRow cityCommand(std::string_view command, std::vector<CommandField> ownFields = {}) {
    // The city takes argument 0, so a command's own fields are numbered from 1. A field given
    // index 0 in ownFields would send the city a second time under another name.
    std::vector<CommandField> fields{argument("corvath_cityid", 0)};
    fields.insert(fields.end(), ownFields.begin(), ownFields.end());
    // Designated initialisers must follow the order in which CommandRow declares its members, so
    // an added one has to go in at its declared place.
    return {.command = command, .url = TerminalClientPath, .extend = ExtendFrom::Defaults, .fields = fields};
}

// A campaign command: the device's identifier, "V" and the short version, "ios", then its own fields.
CommandRow campaignCommand(std::string_view command, std::vector<CommandField> ownFields = {}) {
    // Two caller arguments are taken here, 0 for the device identifier and 1 for the version,
    // while the device type is a literal and uses no index. A campaign's own fields therefore
    // start at 2.
    std::vector<CommandField> fields{argument("deviceid", 0), argument("version", 1),
                                     literal("devicetype", "ios")};
    fields.insert(fields.end(), ownFields.begin(), ownFields.end());
    return {.command = command, .url = Gateway, .extend = ExtendFrom::Defaults, .fields = fields};
}

// The rows are built once, when the namespace-scope constants are initialised, and later calls
// share them. Whatever can differ between calls has to arrive through the argument list.
const CommandRow kGetCityRollAds = cityCommand("getCityRollAds");
// An index is a position in the list the method hands to runCommand, not the field's place in the
// row. City "12", page "3" and size "20" go out as corvath_cityid=12, page=3 and page_size=20.
const CommandRow kGetLocalNews = cityCommand("getLocalNews", {argument("page", 1), argument("page_size", 2)});
// There is no page field here, so page_size sits at index 1, where getLocalNews and
// getOldLocalActivity keep the page.
const CommandRow kGetRunningLocalActivity =
    cityCommand("getRunningLocalActivity", {argument("page_size", 1)});
const CommandRow kGetOldLocalActivity =
    cityCommand("getOldLocalActivity", {argument("page", 1), argument("page_size", 2)});
// The search text comes between the city and the paging, which moves page to 2 and page_size to 3.
const CommandRow kSearchResource =
    cityCommand("searchResource", {argument("search", 1), argument("page", 2), argument("page_size", 3)});
const CommandRow kGetResourceType = cityCommand("getResourceType");
const CommandRow kGetResourceList = cityCommand("getResourceList", {argument("gradeid", 1)});
const CommandRow kGetCityChannelHomeInfo = cityCommand("getCityChannelHomeInfo");
// Extends the fields of getResourceList with a subject and paging, so the arguments must arrive as
// city, grade, subject, page, size.
const CommandRow kGetNewResourceList = cityCommand(
    "getNewResourceList",
    {argument("gradeid", 1), argument("subjectid", 2), argument("page", 3), argument("page_size", 4)});
// Spelt out in full because cityCommand would add a city: here index 0 is the record's type, and
// the row goes to Gateway instead of TerminalClientPath.
const CommandRow kRecordCount{
    .command = "recordCount",
    .url = Gateway,
    .extend = ExtendFrom::Defaults,
    .fields = {argument("type", 0), argument("sharetype", 1), argument("title", 2), argument("article_id", 3),
               argument("userid", 4), argument("usertype", 5)}};
// This row and the next two add no fields of their own, so their methods pass just a device
// identifier and the version.
const CommandRow kGetActivityTimeNew = campaignCommand("getActivityTimeNew");
const CommandRow kGetEvensNew = campaignCommand("getEvensNew");
const CommandRow kGetWningInfo = campaignCommand("getWningInfo");
// With a short version of "2.3" the argument list reads device, "V2.3", tel, code, which matches
// indexes 0 to 3.
const CommandRow kSendTelCode =
    changing(campaignCommand("sendTelCode", {argument("tel", 2), argument("code", 3)}));
// The row has no user field: the user id travels inside the link sent as url, which the method
// builds itself.
const CommandRow kShareClassspace =
    changing(campaignCommand("shareClassspace", {argument("url", 2), argument("classid", 3)}));
// Built without campaignCommand, so no device identifier, version or device type is among its
// fields and its own numbering starts at 0.
const CommandRow kSaveTurntableShare = changing({.command = "saveTurntableShare",
                                                 .url = Gateway,
                                                 .extend = ExtendFrom::Defaults,
                                                 .fields = {argument("user_id", 0), argument("type", 1)}});

// Built at each call: the bundle's version may change while the process runs (tests set it).
std::string campaignVersion() {
    // A campaign method must place this result second in its list, because campaignCommand reads
    // the version from index 1. Held in a row instead, the version would stay as it was when the
    // row was built.
    return "V" + os::Bundle::main().shortVersion();
}

}  // namespace

// The callbacks are taken by value and moved into runCommand, here and in the methods below, so
// nothing may use them after that call.
void HttpConnctionManager::getCityRollAdsWithCityID_successedBlock_failedBolck(const std::string& cityId,
                                                                               SuccessBlock success,
                                                                               FailedBlock failure) {
    runCommand(kGetCityRollAds, {cityId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getLocalNewsWithCityID_WithPage_WithPageSize_successedBlock_failedBolck(
    const std::string& cityId, const std::string& page, const std::string& pageSize, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kGetLocalNews, {cityId, page, pageSize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getRunningLocalActivityWithWithCityID_WithPageSize_successedBlock_failedBolck(
    const std::string& cityId, const std::string& pageSize, SuccessBlock success, FailedBlock failure) {
    // Adding a page to this query means renumbering the row and extending this list together,
    // since the two are tied by position alone.
    runCommand(kGetRunningLocalActivity, {cityId, pageSize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getOldLocalActivityWithWithCityID_WithPage_WithPageSize_successedBlock_failedBolck(
    const std::string& cityId, const std::string& page, const std::string& pageSize, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kGetOldLocalActivity, {cityId, page, pageSize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::
    searchResourceWithWithCityID_WithSearchText_WithPage_WithPageSize_successedBlock_failedBolck(
        const std::string& cityId, const std::string& searchText, const std::string& page,
        const std::string& pageSize, SuccessBlock success, FailedBlock failure) {
    // All four arguments are strings, so a swapped pair still compiles and simply goes out under
    // the wrong field names. Keep this order in step with kSearchResource.
    runCommand(kSearchResource, {cityId, searchText, page, pageSize}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getResourceTypeWithCityID_successedBlock_failedBolck(const std::string& cityId,
                                                                                SuccessBlock success,
                                                                                FailedBlock failure) {
    runCommand(kGetResourceType, {cityId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getResourceListWithCityID_WithGradeID_successedBlock_failedBolck(
    const std::string& cityId, const std::string& gradeId, SuccessBlock success, FailedBlock failure) {
    runCommand(kGetResourceList, {cityId, gradeId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getHomeInfoWithCityID_successedBlock_failedBolck(const std::string& cityId,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure) {
    // The command sent is getCityChannelHomeInfo, which differs from the method's name, so search
    // for the row when tracing a request.
    runCommand(kGetCityChannelHomeInfo, {cityId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::
    getNewResourceListWithCityID_WithGradeID_WithSubjectID_WithPage_WithPageSize_successedBlock_failedBolck(
        const std::string& cityId, const std::string& gradeId, const std::string& subjectId,
        const std::string& page, const std::string& pageSize, SuccessBlock success, FailedBlock failure) {
    runCommand(kGetNewResourceList, {cityId, gradeId, subjectId, page, pageSize}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::
    recordCountWithType_shareType_Title_Article_Id_UserId_UserType_successedBlock_failedBolck(
        const std::string& type, const std::string& shareType, const std::string& title,
        const std::string& articleId, const std::string& userId, const std::string& userType,
        SuccessBlock success, FailedBlock failure) {
    // Position decides the field: the fourth value, articleId, is index 3 and goes out as
    // article_id.
    runCommand(kRecordCount, {type, shareType, title, articleId, userId, userType}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getActivityTime_successBlock_failedBolck(const std::string& deviceId,
                                                                    SuccessBlock success,
                                                                    FailedBlock failure) {
    runCommand(kGetActivityTimeNew, {deviceId, campaignVersion()}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getEvensWithSuccessBlock_failedBolck(SuccessBlock success, FailedBlock failure) {
    // The device identifier is read from the device at call time, whereas the other campaign
    // methods receive theirs from the caller. Either way it fills the deviceid field at index 0.
    runCommand(kGetEvensNew, {os::Device::current().vendorIdentifier(), campaignVersion()},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::getWningInfo_UserId_successBlock_failedBolck(const std::string& deviceId,
                                                                        const std::string&,
                                                                        SuccessBlock success,
                                                                        FailedBlock failure) {
    runCommand(kGetWningInfo, {deviceId, campaignVersion()}, std::move(success), std::move(failure));
}

void HttpConnctionManager::sendTelCode_Tel_Code_successBlock_failedBolck(const std::string& deviceId,
                                                                         const std::string& tel,
                                                                         const std::string& code,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kSendTelCode, {deviceId, campaignVersion(), tel, code}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::shareClassspace_UserId_ClassId_successBlock_failedBolck(
    const std::string& deviceId, const std::string& userId, const std::string& classId, SuccessBlock success,
    FailedBlock failure) {
    // For user "42" the link is the address returned for this gateway path followed by
    // "/otherRedbag?userId=42". It has to be composed per call because the user differs.
    const std::string shareLink =
        ApiEndpoints::gatewayHost("Tarnwell/ucenter/appsyllabus") + "/otherRedbag?userId=" + userId;
    runCommand(kShareClassspace, {deviceId, campaignVersion(), shareLink, classId}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::shareBackWithID_WithshareType_successedBlock_failedBolck(
    const std::string& userId, const std::string& shareType, SuccessBlock success, FailedBlock failure) {
    // The share type goes out under the field name type, not sharetype as in recordCount.
    runCommand(kSaveTurntableShare, {userId, shareType}, std::move(success), std::move(failure));
}

}  // namespace lumesca
