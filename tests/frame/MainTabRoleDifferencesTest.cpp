/*
 * Runs the same checks on the teacher's and the parent's home tab and takes the differences, fetch
 * order and notice gap, from the case parameter. The order test holds requests in a recording
 * transport, while the layout tests log in through showRoleTab() and measure a filled tab. The
 * notice text sits in a shared data model, so it is set before a layout pass and cleared after
 * each test.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MainViewControllerFixture.h"
#include "api/HttpConnctionManager.h"
#include "appcentre/HotAppsView.h"
#include "frame/MainViewControllerBase.h"
#include "platform/net/RecordingTransport.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/MainDataModel.h"

namespace lumesca {
namespace {

// Where the teacher's and the parent's home tabs part ways.
struct MainTabRoleCase {
    const char* tabClass;
    const char* userType;
    std::vector<std::string> commands;
    // Space between the promotion image and the notice strip, present only while there is a notice
    // text.
    double noticeGap;
};

class MainTabRoleDifferencesTest : public test::MainViewControllerFixture,
                                   public ::testing::WithParamInterface<MainTabRoleCase> {
  protected:
    // The shared model outlives the test, so a text left in it would open the strip in the next
    // one. Clearing it here also covers a test that stopped early.
    void TearDown() override {
        MainDataModel::sharedInstance().setStrInfo({});
        test::MainViewControllerFixture::TearDown();
    }

    // The home tab's fetches in the order the tab started them; none is answered.
    std::vector<std::string> startedFetches() const {
        static const char* const kFetches[] = {"getRollAds", "getMyApps", "articles"};
        std::vector<std::string> commands;
        // Goes through the requests in recorded order and keeps those that name one of the three
        // commands.
        for (const auto& request : transport->requests()) {
            for (const char* fetch : kFetches) {
                if (request.body.find(std::string("commandtype=") + fetch) != std::string::npos) {
                    commands.emplace_back(fetch);
                }
            }
        }
        return commands;
    }

    // Logs in as the case's role and shows its home tab, filled.
    std::shared_ptr<MainViewControllerBase> showRoleTab() {
        Account account;
        account.userType = GetParam().userType;
        logIn(account);
        return showTab(GetParam().tabClass);
    }

    std::shared_ptr<net::RecordingTransport> transport = std::make_shared<net::RecordingTransport>();
};

TEST_P(MainTabRoleDifferencesTest, TheTabAsksForItsBannersNewsAndHotAppsInItsOwnOrder) {
    Account account;
    account.userType = GetParam().userType;
    logIn(account);
    // Held requests keep their start order, which the loopback gateway's parallel connections would not.
    transport->setHandler([](const net::HttpRequest&) { return std::optional<net::HttpResponse>(); });
    // Must be in place before the tab is created, or its first fetches would miss the recording.
    HttpConnctionManager::useTransportForTesting(transport);

    auto tab = ui::ClassRegistry::shared().create<MainViewControllerBase>(GetParam().tabClass);
    ASSERT_TRUE(tab);
    navigation = ui::make<ui::NavigationController>(tab);
    driver.emplace(navigation);
    EXPECT_TRUE(waitUntil([this] { return startedFetches().size() >= 3; }));
    EXPECT_EQ(startedFetches(), GetParam().commands);
}

TEST_P(MainTabRoleDifferencesTest, ANoticeTextOpensTheStripBelowThePromotionImage) {
    const auto tab = showRoleTab();
    ASSERT_TRUE(tab);
    const double width = ui::Screen::main().width();
    // Taken before the notice is set; both expected frames are measured from this edge.
    const double promotionBottom = tab->prettyAppView()->frame().maxY();

    MainDataModel::sharedInstance().setStrInfo("家长会通知");
    // The frames are worked out in this call, so it follows each change of the text.
    tab->ResizeControllers();
    // With the image ending at 400, the teacher's strip runs from 405 to 435 and the parent's from
    // 410 to 440; the info view starts right where it ends.
    EXPECT_EQ(tab->viewLabInfo()->frame(), (ui::Rect{0, promotionBottom + GetParam().noticeGap, width, 30}));
    EXPECT_EQ(tab->infoView()->frame().minY(), tab->viewLabInfo()->frame().maxY());

    MainDataModel::sharedInstance().setStrInfo({});
    tab->ResizeControllers();
    // Without a text the gap goes as well as the height, so the empty strip lies directly on the
    // image's lower edge.
    EXPECT_EQ(tab->viewLabInfo()->frame(), (ui::Rect{0, promotionBottom, width, 0}));
}

// The strip is made 140 high; one row of apps fills 130 of it, and the promotion image still starts below
// the whole strip.
TEST_P(MainTabRoleDifferencesTest, TheHotAppsStripKeepsItsHeightAndThePromotionImageStartsBelowIt) {
    const auto tab = showRoleTab();
    ASSERT_TRUE(tab);
    ASSERT_TRUE(tab->hotAppsView());
    // The strip must hold apps, since the point is that a filled row does not shrink it.
    ASSERT_FALSE(tab->hotAppsView()->data().empty());
    const auto strip = tab->hotAppsView()->frame();
    EXPECT_EQ(strip.height(), MainViewControllerBase::kHotAppsHeight);
    // A strip starting at 200 puts the image at 340, not at 330 where its 130-high row ends.
    EXPECT_EQ(tab->prettyAppView()->frame().minY(), strip.minY() + 140);
}

// Each of the three tests above runs once per role, which makes six.
INSTANTIATE_TEST_SUITE_P(
    HomeTabs, MainTabRoleDifferencesTest,
    ::testing::Values(MainTabRoleCase{"MainViewController", "1", {"getRollAds", "getMyApps", "articles"}, 5},
                      MainTabRoleCase{
                          "MainParentViewController", "3", {"getRollAds", "articles", "getMyApps"}, 10}),
    [](const ::testing::TestParamInfo<MainTabRoleCase>& info) { return std::string(info.param.tabClass); });

}  // namespace
}  // namespace lumesca
