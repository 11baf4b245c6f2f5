/*
 * Checks the order in which each role's home tab starts its three startup fetches. A recording
 * transport stands in for the network and leaves requests unanswered, so the test reads the order
 * of sending and not of answering. It must be installed before the tab is shown, because the tab
 * starts fetching by itself.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MainViewControllerFixture.h"
#include "api/HttpConnctionManager.h"
#include "frame/MainViewControllerBase.h"
#include "platform/net/RecordingTransport.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"

namespace lumesca {
namespace {

struct MainTabRequestOrderCase {
    const char* tabClass;
    const char* userType;
    std::vector<std::string> commands;
};

class MainTabRequestOrderTest : public test::MainViewControllerFixture,
                                public ::testing::WithParamInterface<MainTabRequestOrderCase> {
  protected:
    // The home tab's fetches in the order the tab started them; none is answered.
    std::vector<std::string> startedFetches() const {
        static const char* const kFetches[] = {"getRollAds", "getMyApps", "articles"};
        std::vector<std::string> commands;
        // Requests that name none of the three commands are passed over, so other traffic cannot
        // disturb the order.
        for (const auto& request : transport->requests()) {
            for (const char* fetch : kFetches) {
                if (request.body.find(std::string("commandtype=") + fetch) != std::string::npos) {
                    commands.emplace_back(fetch);
                }
            }
        }
        return commands;
    }

    std::shared_ptr<net::RecordingTransport> transport = std::make_shared<net::RecordingTransport>();
};

TEST_P(MainTabRequestOrderTest, TheTabAsksForItsBannersNewsAndHotAppsInItsOwnOrder) {
    Account account;
    account.userType = GetParam().userType;
    logIn(account);
    // Held requests keep their start order, which the loopback gateway's parallel connections would not.
    transport->setHandler([](const net::HttpRequest&) { return std::optional<net::HttpResponse>(); });
    // Comes after logIn() and before the tab exists, so that its first fetch is already recorded.
    HttpConnctionManager::useTransportForTesting(transport);

    auto tab = ui::ClassRegistry::shared().create<MainViewControllerBase>(GetParam().tabClass);
    ASSERT_TRUE(tab);
    navigation = ui::make<ui::NavigationController>(tab);
    driver.emplace(navigation);
    // At least three, so that an extra fetch also ends the wait and then fails the comparison
    // below.
    EXPECT_TRUE(waitUntil([this] { return startedFetches().size() >= 3; }));
    EXPECT_EQ(startedFetches(), GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(
    HomeTabs, MainTabRequestOrderTest,
    ::testing::Values(
        MainTabRequestOrderCase{"MainViewController", "1", {"getRollAds", "getMyApps", "articles"}},
        MainTabRequestOrderCase{"MainParentViewController", "3", {"getRollAds", "articles", "getMyApps"}}),
    [](const ::testing::TestParamInfo<MainTabRequestOrderCase>& info) {
        // The class name becomes the test's suffix; gtest accepts only letters, digits and
        // underscores there.
        return std::string(info.param.tabClass);
    });

}  // namespace
}  // namespace lumesca
