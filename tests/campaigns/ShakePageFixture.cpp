/*
 * Builds and takes down the surroundings of a shake-page test: fresh singletons, an app delegate,
 * a logged-in user, a fixed clock, a stored campaign and a navigation stack with a driver on it.
 * Tests then call `openPage()`, set the gateway's answer with `answerDraws()` and read the outcome
 * through the tip and counter helpers. The campaign data lives in a shared object, so
 * `storeCampaign()` may also be called in mid-test to change it.
 */
#include "ShakePageFixture.h"

#include "campaigns/ActivityDataModal.h"
#include "campaigns/MainHongbaoViewController.h"
#include "doclibrary/HttpRequestManager.h"
#include "doclibrary/RestTimesLabel.h"
#include "foundation/SqliteDataManager.h"
#include "frame/AppDelegate.h"
#include "platform/av/SystemSound.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace lumesca::test {

void ShakePageFixture::SetUp() {
    CampaignFixture::SetUp();
    av::SystemSound::shared().reset();
    RestTimesLabel::resetForTesting();
    HttpRequestManager::resetForTesting();
    app = std::make_shared<AppDelegate>();
    ui::Application::shared().setDelegate(app);
    sdk::WeChatApi::shared().registerApp(AppDelegate::kWeChatAppId, AppDelegate::kWeChatDescription);
    logInAs("1001");
    // Comes after the login, so a database manager made from here on starts with user 1001 logged
    // in.
    SqliteDataManager::resetSharedInstance();
    // Inside both the campaign days and the hours from 8 to 20, so a page opened without further
    // setup can draw.
    setNow("2026-02-10 09:00:00");
    storeCampaign(kShakes);
    // The plain root controller stays on the stack when a test pops the page to open another.
    navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
    driver.emplace(navigation);
}

void ShakePageFixture::TearDown() {
    // The driver, the page and the stack go before the singletons they work with are reset.
    driver.reset();
    page.reset();
    navigation.reset();
    ui::Application::shared().setDelegate(nullptr);
    SqliteDataManager::resetSharedInstance();
    RestTimesLabel::resetForTesting();
    HttpRequestManager::resetForTesting();
    av::SystemSound::shared().reset();
    CampaignFixture::TearDown();
}

void ShakePageFixture::storeCampaign(std::int64_t shakes, std::int64_t iscode) {
    // Both counters get the same number, so `storeCampaign(3)` reads as 3 shakes in total and 3
    // today.
    ActivityDataModal::sharedInstance().saveActivityDetail({{"lottery_number", shakes},
                                                            {"lottery_num", shakes},
                                                            {"lottery_sharenum", 0},
                                                            {"lottery_bnnum", 0},
                                                            {"lottery_bbnnum", 0},
                                                            {"lottery_sdate", "2026-02-01"},
                                                            {"lottery_edate", "2026-02-28"},
                                                            {"starttime", 8},
                                                            {"endtime", 20},
                                                            {"iscode", iscode},
                                                            {"isshare", 0},
                                                            {"marquee", "快来摇一摇"}});
}

// Pushes without animation and runs the pending work, so the page is ready on return. `page` then
// points to the new one; tests that open several pop the old one first.
std::shared_ptr<MainHongbaoViewController> ShakePageFixture::openPage() {
    page = ui::make<MainHongbaoViewController>();
    navigation->pushViewController(page, false);
    runPending();
    return page;
}

bool ShakePageFixture::showsTip(const std::string& text) {
    return waitUntil([&] { return driver->findByText(text) != nullptr; });
}

void ShakePageFixture::clearTips() {
    advance(3);
    runPending();
}

std::int64_t ShakePageFixture::shakesLeft() {
    return ActivityDataModal::sharedInstance().getHongbaoNum();
}

// The gate is moved into the reply; the default null gate leaves the answer unheld.
void ShakePageFixture::answerDraws(const nlohmann::json& body, std::shared_ptr<ReplyGate> gate) {
    auto reply = ServerReply::encrypted(body);
    reply.gate = std::move(gate);
    replyOnGateway("getWningInfo", reply);
}

void ShakePageFixture::weChatAnswers(int code) {
    sdk::WeChatResponse response;
    response.errCode = code;
    // The answer takes the route of a real return from WeChat: it is packed into a URL that the
    // application is asked to open.
    ui::Application::shared().deliverOpenURL(sdk::WeChatApi::shared().returnURL(response));
}

}  // namespace lumesca::test
