#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LoginToTabsFixture.h"
#include "account/LoginNewController.h"
#include "api/SessionExpiry.h"
#include "foundation/GlobalData.h"
#include "frame/SideslipViewController.h"
#include "frame/XTNavigationController.h"
#include "platform/os/NotificationCenter.h"
#include "widgets/CommonAlertView.h"

namespace lumesca::test {
namespace {

struct LeavingBeforeTheNotice {
    const char* name;
    std::function<void(SideslipViewController&, UiDriver&)> leave;
};

// A reply comes back expired; before its notice is due (a second later) the person leaves the account
// another way. The notice belongs to the account that has left: only the login screen remains.
class SessionEndNoticeTest : public LoginToTabsFixture {};

TEST_F(SessionEndNoticeTest, AnExpiryNoticeDueAfterTheAccountLeftEndsNothing) {
    const LeavingBeforeTheNotice cases[] = {
        {"帐号切换, confirmed", [](SideslipViewController& shown, UiDriver&) { shown.logoutToLoginView(); }},
        {"好 on 当前账户已在其它设备登录",
         [](SideslipViewController&, UiDriver& driver) {
             os::NotificationCenter::defaultCenter().post("KEY_RELOGIN_ACCOUNT_USED");
             ASSERT_TRUE(driver.findByText("当前账户已在其它设备登录"));
             ASSERT_TRUE(driver.tapText("好"));
         }},
    };
    int session = 0;
    for (const auto& leaving : cases) {
        SCOPED_TRACE(leaving.name);
        answerLogin(kSideslipLoginTeacher, "tok-" + std::to_string(++session));
        // The version check at load is answered as expired.
        answerOnGateway("uploadversion", {{"ret", -500}, {"msg", "token expired"}});
        GlobalData::saveToDisk_forKey("0", SessionExpiry::kExpiredFlagKey);
        const auto shown = logIn();
        ASSERT_TRUE(shown);
        // The expired reply has landed: its notice is due a second from now.
        ASSERT_TRUE(waitUntil([] { return GlobalData::getDisk(SessionExpiry::kExpiredFlagKey) == "1"; }));

        advance(0.8);
        ASSERT_NO_FATAL_FAILURE(leaving.leave(*shown, driver));
        advance(0.05);
        ASSERT_EQ(root->topViewController(), loginScreen);
        advance(2.0);

        EXPECT_EQ(root->topViewController(), loginScreen);
        EXPECT_FALSE(driver.find<CommonAlertView>()) << driver.dump();
        EXPECT_FALSE(driver.findByText("当前账户过期")) << driver.dump();
        answerOnGateway("uploadversion", versionReply({{"versionCode", kInstalledBuild}}));
    }
}

}  // namespace
}  // namespace lumesca::test
