/*
 * Builds the addresses of the app server's pages from one base, and one ready-made banner that
 * points at such a page. The timetable addresses and the banner also share the syllabus path.
 * Arguments are joined as given, without escaping, so callers must pass text already fit for a
 * query string.
 */
#include "screens/MainViewControllerLinks.h"

#include "foundation/RollAdsDataDTO.h"
#include "foundation/ServerEndpoints.h"

namespace lumesca {
namespace {

// Nothing is put between base and path, so each path here brings its own leading slash.
std::string mainLinksOnAppServer(const std::string& path) {
    return serverBaseUrl(ServerRole::TerminalGateway) + path;
}

std::string mainLinksSyllabus() {
    return mainLinksOnAppServer("/Tarnwell/ucenter/appsyllabus");
}

}  // namespace

std::string MainViewControllerLinks::prizeCenter() {
    return mainLinksOnAppServer("/Tarnwell/resource/prizeCenter/index");
}

std::string MainViewControllerLinks::teacherTimetable(const std::string& userId) {
    return timetable(userId, 1);
}

// User "42" of kind 1 gives a path ending in "/appKcb?userId=42&userType=1".
std::string MainViewControllerLinks::timetable(const std::string& userId, int userType) {
    return mainLinksSyllabus() + "/appKcb?userId=" + userId + "&userType=" + std::to_string(userType);
}

std::string MainViewControllerLinks::classTimetable(const std::string& userId, const std::string& classId) {
    return mainLinksSyllabus() + "/appKcbByClass?userId=" + userId + "&userType=3&&classId=" + classId;
}

std::string MainViewControllerLinks::promotionPage(const std::string& userId, const std::string& userType) {
    return mainLinksOnAppServer("/Tarnwell/api/terminalOpt/toZTC?userId=" + userId + "&userType=" + userType);
}

// Each call makes a new object, so a caller's change to one banner does not reach the next.
std::shared_ptr<RollAdsDataDTO> MainViewControllerLinks::secondParentAd() {
    auto ad = std::make_shared<RollAdsDataDTO>();
    ad->adsAction = mainLinksSyllabus() + "/secondFamilyList";
    ad->monitorParam = "1";
    ad->ads_icon = mainLinksOnAppServer("/Tarnwell_share/manage/push/ad/ads_icon.jpg");
    ad->adsTitle = "第二个家长开通有礼";
    ad->iscut_screen = "1";
    ad->adsId = "1700";
    ad->adsPosition = "5";
    ad->adsUrl = mainLinksOnAppServer("/Tarnwell_share/manage/push/ad/20170413/1492093026595.jpg");
    return ad;
}

}  // namespace lumesca
