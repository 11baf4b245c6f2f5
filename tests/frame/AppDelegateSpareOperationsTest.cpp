// What the delegate keeps for its users although the launch does not use it: the device-model code, the
// push registration with its notification category, and the analytics' online-configuration report.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "AppLaunchFixture.h"
#include "foundation/Config.h"
#include "platform/os/NotificationCenter.h"
#include "platform/sdk/CloudPush.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UserNotificationCenter.h"
#include "support/LogCapture.h"

namespace lumesca::test {
namespace {

class AppDelegateSpareOperationsTest : public AppLaunchFixture {};

// The whole identifier decides, not just its family: iPhone7,1 gives 6 but iPhone7,2 gives 5.
// Identifiers without a code of their own, such as x86_64 or an empty text, also end at 5.
TEST(AppDelegateDeviceModelTest, EachKnownMachineHasItsCodeAndEveryOtherCountsAsFive) {
    const struct {
        const char* machine;
        int code;
    } cases[] = {
        {"iPhone3,1", 0}, {"iPhone3,3", 0}, {"iPhone4,1", 1}, {"iPhone5,2", 2},
        {"iPhone5,3", 3}, {"iPhone5,4", 3}, {"iPhone6,2", 4}, {"iPhone7,1", 6},
        {"iPhone7,2", 5}, {"iPhone8,1", 8}, {"iPhone8,2", 9}, {"iPhone8,4", 7},
        {"iPhone9,1", 5}, {"iPad4,1", 5},   {"x86_64", 5},    {"", 5},
    };
    for (const auto& device : cases) {
        EXPECT_EQ(AppDelegate::deviceModelCodeOf(device.machine), device.code) << device.machine;
    }
}

TEST_F(AppDelegateSpareOperationsTest, RegisteringThePushChannelAsksWithTheCategoryAndClearsTheBadge) {
    const ui::NotificationCategory category = AppDelegate::setUpCategory();
    EXPECT_EQ(category.identifier, "helloIdentifier");
    ASSERT_EQ(category.actions.size(), 2u);
    EXPECT_EQ(category.actions[0], (ui::NotificationAction{"enterApp", "进入应用", true, false}));
    EXPECT_EQ(category.actions[1], (ui::NotificationAction{"destructive", "忽略", false, true}));

    // The two versions take different registration paths. Both the application and the
    // notification center are reset each round, so that categories and requests left by the first
    // can't satisfy the checks of the second.
    for (const char* system : {"9.3", "10.0"}) {
        SCOPED_TRACE(system);
        application().reset();
        ui::UserNotificationCenter::current().reset();
        // Set before the launch, so that the launch and the push registration see the same system
        // version.
        ui::Screen::main().setSystemVersion(system);
        launch();
        // Set after the launch, so the zero expected below has to come from addBPush.
        application().setApplicationIconBadgeNumber(4);
        delegate->addBPush(application());

        const auto& push = sdk::CloudPush::shared();
        EXPECT_EQ(push.apiKey(), Config::shared().pushApiKey());
        // Two empty keys would also pass the comparison above.
        EXPECT_FALSE(push.apiKey().empty());
        EXPECT_EQ(push.pushMode(), AppDelegate::kPushMode);
        EXPECT_TRUE(push.isDebug());
        EXPECT_EQ(application().applicationIconBadgeNumber(), 0);
        const bool center = std::string(system) == "10.0";
        // On 10.0 the category is expected in the notification center, on 9.3 in the application
        // itself.
        const auto& registered = center ? ui::UserNotificationCenter::current().notificationCategories()
                                        : application().registeredNotificationCategories();
        EXPECT_EQ(registered, std::vector<ui::NotificationCategory>{category});
        if (center) {
            // The launch asked once; the push registration asks again.
            EXPECT_EQ(ui::UserNotificationCenter::current().pendingAuthorizationRequests(), 2u);
        }
    }
}

TEST_F(AppDelegateSpareOperationsTest, TheOnlineConfigurationReportIsOnlyLogged) {
    launch();
    const LogCapture log;
    // The user info must appear in the log as compact JSON with its Chinese text unescaped, since
    // the line is matched letter for letter.
    delegate->onlineConfigCallBack({.name = "online", .userInfo = {{"channel", "Lumesca网站"}}});
    EXPECT_TRUE(log.contains(R"(online config has fininshed and note = {"channel":"Lumesca网站"})"))
        << log.text();
}

}  // namespace
}  // namespace lumesca::test
