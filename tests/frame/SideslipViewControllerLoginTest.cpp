#include <filesystem>

#include <gtest/gtest.h>

#include "MainTabBarFixture.h"
#include "account/LoginButton.h"
#include "account/LoginNewController.h"
#include "account/LoginTextView.h"
#include "foundation/LoginUserUtil.h"
#include "frame/MainTabBarViewController.h"
#include "frame/SideslipViewController.h"
#include "frame/XTNavigationController.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/CloudPush.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "screens/LaunchImageView.h"
#include "widgets/CommonAlertView.h"

namespace lumesca::test {
namespace {

struct LoginRole {
    const char* name;
    const char* userType;
    const char* homeTab;
};

constexpr LoginRole kSideslipLoginTeacher{"teacher", "1", "MainViewController"};
constexpr LoginRole kSideslipLoginParent{"parent", "3", "MainParentViewController"};

// From the login screen to the tab root through the loopback gateway, as a person logs in with a password.
class SideslipViewControllerLoginTest : public MainTabBarFixture {
  protected:
    void answerLogin(const LoginRole& role, const std::string& token = "tok-5001") {
        answerOnGateway("verifyAccount", {{"result", "1"},
                                          {"teacher_statu", "1"},
                                          {"parent_statu", "1"},
                                          {"user_role", role.userType},
                                          {"user_type", role.userType}});
        answerOnGateway("loginNew", {{"result", "1"},
                                     {"schoolType", 2},
                                     {"data",
                                      {{"userId", "5001"},
                                       {"token", token},
                                       {"orgin", 0},
                                       {"userType", std::stoi(role.userType)},
                                       {"userName", "王老师"},
                                       {"studentData", nlohmann::json::array()}}}});
        answerOnGateway("grouplistnew",
                        {{"result", "1"},
                         {"list", nlohmann::json::array({{{"classid", 31},
                                                          {"name", "一年级1班"},
                                                          {"role", "1"},
                                                          {"memberlist", nlohmann::json::array()}}})}});
        answerOnGateway("getClassStatus", {{"result", "1"}, {"list", nlohmann::json::array()}});
        answerOnGateway("getNewNotice", {{"result", "1"}, {"list", nlohmann::json::array()}});
    }

    // A launch with no saved login, so that the account is typed afresh.
    std::shared_ptr<SideslipViewController> logIn() {
        std::filesystem::remove(LoginUserUtil::getPathOfSaveUserPlist());
        os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
        loginScreen = ui::ClassRegistry::shared().create<LoginNewController>("LoginNewController");
        EXPECT_TRUE(loginScreen);
        root = ui::make<XTNavigationController>(loginScreen);
        driver.setRoot(root);
        loginScreen->view();
        advance(LaunchImageView::kMinimumDisplaySeconds);

        EXPECT_TRUE(driver.type(loginScreen->accountView()->textField(), "13800000001"));
        EXPECT_TRUE(driver.tap(loginScreen->confrimButton()));
        EXPECT_TRUE(waitUntil([&] { return loginScreen->isAccountVerified(); }));
        EXPECT_TRUE(driver.type(loginScreen->passwordView()->textField(), "secret-pw1"));
        EXPECT_TRUE(driver.tap(loginScreen->confrimButton()));
        EXPECT_TRUE(waitUntil([&] { return container() != nullptr; }));
        runPending();
        return container();
    }

    std::shared_ptr<SideslipViewController> container() const {
        return std::dynamic_pointer_cast<SideslipViewController>(root->topViewController());
    }

    std::shared_ptr<LoginNewController> loginScreen;
    std::shared_ptr<XTNavigationController> root;
};

TEST_F(SideslipViewControllerLoginTest, ATeacherAndAParentGetTheirTabsAndThePushChannelIsReported) {
    for (const auto& role : {kSideslipLoginTeacher, kSideslipLoginParent}) {
        SCOPED_TRACE(role.name);
        answerLogin(role);
        sdk::CloudPush::shared().setBindOutcome(
            sdk::CloudPush::BindOutcome::success("channel-9", "push-user"));
        const auto reports = gatewayCalls("push_login");
        const auto shown = logIn();
        ASSERT_TRUE(shown);
        const auto tabRoot = shown->tabbarControl();
        ASSERT_TRUE(tabRoot);
        ASSERT_EQ(tabRoot->viewControllers().size(), MainTabBarViewController::kTabCount);
        const auto home = std::dynamic_pointer_cast<TabRootScreenStandIn>(tabRoot->viewControllers()[0]);
        ASSERT_TRUE(home);
        EXPECT_EQ(home->madeAs, role.homeTab);
        EXPECT_EQ(chat->logins, 1);

        ASSERT_TRUE(waitForGatewayCalls("push_login", reports + 1));
        const auto report = servers.gateway.lastCall("push_login");
        EXPECT_EQ(report->field("devicetype"), "2");
        EXPECT_EQ(report->field("deviceid"), "channel-9");
        EXPECT_EQ(report->token(), "tok-5001");

        // Back to the login screen for the next role.
        shown->popToLogin();
        advance(1.0);
        chat->logins = 0;
        NewMsgManager::sharedInstance().endTimer();
    }
}

struct ExpiryCase {
    const char* command;
    nlohmann::json reply;
};

TEST_F(SideslipViewControllerLoginTest, AnExpiryCodeAnywhereEndsInTheLoginScreenLoggedOut) {
    // The version check at load, and the campaign manager's event list after the class-network step.
    const ExpiryCase cases[] = {{"uploadversion", {{"ret", -500}, {"msg", "token expired"}}},
                                {"getEvensNew", {{"ret", -1001}}}};
    int session = 0;
    for (const auto& expiry : cases) {
        SCOPED_TRACE(expiry.command);
        // Each session's token expires once.
        answerLogin(kSideslipLoginTeacher, "tok-" + std::to_string(++session));
        answerOnGateway(expiry.command, expiry.reply);
        const auto calls = gatewayCalls(expiry.command);
        const int logouts = chat->logouts;
        const auto shown = logIn();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(NewMsgManager::sharedInstance().isTimerRunning());
        ASSERT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist()->at("autoLogin"), "1");
        ASSERT_TRUE(waitForGatewayCalls(expiry.command, calls + 1));

        // The session ends a second after the reply.
        ASSERT_TRUE(waitUntil([&] {
            advance(0.25);
            return driver.find<CommonAlertView>() != nullptr;
        }));
        EXPECT_TRUE(driver.findByText("当前账户过期"));
        EXPECT_TRUE(driver.findByText("请重新登录"));
        ASSERT_TRUE(driver.tapText("好"));
        advance(1.0);

        EXPECT_EQ(root->topViewController(), loginScreen);
        EXPECT_EQ(chat->logouts, logouts + 1);
        EXPECT_FALSE(NewMsgManager::sharedInstance().isTimerRunning());
        EXPECT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist()->at("autoLogin"), "0");
        answerOnGateway(expiry.command, {{"result", "0"}});
        answerOnGateway("uploadversion", versionReply({{"versionCode", kInstalledBuild}}));
    }
}

}  // namespace
}  // namespace lumesca::test
