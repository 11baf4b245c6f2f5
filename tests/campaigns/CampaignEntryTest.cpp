/*
 * Follows two ways into the campaign pages: a home banner that opens the shake page, and a script
 * call on the free data page that opens the phone check. The fixture pushes a plain tab controller
 * first; each test then triggers its entry and recognises the page it reached by casting the
 * navigation controller's top controller, where a null means the wrong page.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ShakePageFixture.h"
#include "campaigns/ActivityDataModal.h"
#include "campaigns/EventVerifyViewController.h"
#include "campaigns/MainHongbaoViewController.h"
#include "campaigns/SharedWebViewController.h"
#include "campaigns/YaoHongBaoView.h"
#include "campaigns/YaoyiyaoSucView.h"
#include "foundation/RollAdsDataDTO.h"
#include "foundation/ServerEndpoints.h"
#include "frame/MainViewControllerRoutes.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScriptContext.h"
#include "platform/ui/WebView.h"
#include "screens/BaseViewController.h"

namespace lumesca::test {
namespace {

class CampaignEntryTest : public ShakePageFixture {
  protected:
    void SetUp() override {
        ShakePageFixture::SetUp();
        tab = ui::make<BaseViewController>();
        navigation->pushViewController(tab, false);
        runPending();
    }
    std::shared_ptr<BaseViewController> tab;
};

TEST_F(CampaignEntryTest, AHomeBannerOfTheCampaignOpensAWorkingShakePage) {
    auto banner = std::make_shared<RollAdsDataDTO>();
    banner->adsAction = "activity";
    MainViewControllerRoutes::openAd(*tab, banner, {});
    advance(1);
    const auto shakePage =
        std::dynamic_pointer_cast<MainHongbaoViewController>(navigation->topViewController());
    ASSERT_TRUE(shakePage);
    EXPECT_EQ(shakePage->title(), MainHongbaoViewController::kTitle);
    EXPECT_EQ(shakePage->currentContent(), shakePage->yaoHongbao());

    // The answer has to be in place before the shake that asks for it. A wining_price of 30 shows
    // as "30元", and the shake uses up one chance.
    answerDraws({{"result", "1"}, {"wining_price", 30}, {"type", 0}});
    driver->shake();
    ASSERT_TRUE(waitUntil([&] { return shakePage->currentContent() == shakePage->resultViewSuc(); }));
    EXPECT_EQ(shakePage->resultViewSuc()->labResult()->text(), "30元");
    EXPECT_EQ(shakesLeft(), kShakes - 1);
}

TEST_F(CampaignEntryTest, TheFreeDataEventPageOpensThePhoneCheck) {
    const auto eventPage = SharedWebViewController::initWithUrl_isNeedUserInfo(
        serverBaseUrl(ServerRole::TerminalGateway) + "/Tarnwell/event/freeData", false);
    navigation->pushViewController(eventPage, false);
    runPending();
    // The load is completed by hand, then the test calls the script function that the page itself
    // would call.
    eventPage->webView()->finishLoad();
    eventPage->webView()->scriptContext()->call("setUserPhone", {""});
    advance(1);
    const auto verify = std::dynamic_pointer_cast<EventVerifyViewController>(navigation->topViewController());
    ASSERT_TRUE(verify);
    // The event type reaches the phone check as a string.
    EXPECT_EQ(verify->eventType(), "1");
    EXPECT_EQ(verify->title(), EventVerifyViewController::kTitle);
}

}  // namespace
}  // namespace lumesca::test
