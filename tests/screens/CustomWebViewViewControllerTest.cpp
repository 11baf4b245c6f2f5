/*
 * Takes the web page screen from creation by class name, through its address and a push, to loads
 * that the test itself finishes, fails or leaves hanging. The fixture registers the user agent
 * before a page exists, because the first request already has to carry it. Each check that the
 * spinner has gone first advances the time by the fade duration, so that the dismissal can run to
 * its end.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/os/Bundle.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "screens/CustomWebViewViewController.h"
#include "screens/WebUserAgent.h"
#include "support/SandboxFixture.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

constexpr const char* kCustomWebTestTimetable =
    "http://gateway.lumesca.example:8080/Tarnwell/ucenter/appsyllabus/appKcb?userId=7";

class CustomWebViewViewControllerTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        WebUserAgent::registerDefault();
    }

    // The registry makes the screen without arguments, so the address follows through the entry
    // interface. It is set before the push, so that the screen has it by the time it is shown.
    std::shared_ptr<CustomWebViewViewController> openByName() {
        const auto screen = ui::ClassRegistry::shared().createController("CustomWebViewViewController");
        const auto entry = std::dynamic_pointer_cast<CustomWebViewViewControllerEntry>(screen);
        EXPECT_TRUE(entry);
        entry->initWithUrl(kCustomWebTestTimetable);
        navigation->pushViewController(screen, false);
        return std::dynamic_pointer_cast<CustomWebViewViewController>(screen);
    }
    std::size_t spinners(const CustomWebViewViewController& page) const {
        return ui::ProgressHUD::allForView(page.viewIfLoaded()).size();
    }

    test::ScopedSandbox sandbox;
    std::shared_ptr<ui::NavigationController> navigation =
        ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
    // Reads navigation in its initialiser, so it has to stay declared after it.
    test::UiDriver driver{navigation};
};

TEST_F(CustomWebViewViewControllerTest, MadeByNameItLoadsTheAddressUnderTheTimetableTitle) {
    const auto page = openByName();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "课程表");
    EXPECT_TRUE(driver.findByText("课程表"));
    // The page reaches from y = 64 down to 64 + 603 = 667.
    EXPECT_EQ(page->web()->frame(), (ui::Rect{0, 64, 375, 603}));
    EXPECT_TRUE(page->web()->scalesPageToFit());
    ASSERT_EQ(page->web()->loads().size(), 1u);
    EXPECT_EQ(page->web()->loads()[0].request.url, kCustomWebTestTimetable);
    EXPECT_EQ(page->web()->loads()[0].request.method, "GET");
    EXPECT_TRUE(page->web()
                    ->loads()[0]
                    .request.headers.at("User-Agent")
                    .ends_with(" Tarnwell/v" + os::Bundle::main().shortVersion()));

    const auto direct = ui::make<CustomWebViewViewController>(kCustomWebTestTimetable);
    EXPECT_EQ(direct->web()->loads().size(), 1u) << "made with the address, it loads at once";
}

TEST_F(CustomWebViewViewControllerTest, ASpinnerShowsWhileLoadingForAtMostTenSeconds) {
    const auto page = openByName();
    EXPECT_EQ(spinners(*page), 1u);
    page->web()->finishLoad();
    driver.advance(ui::ProgressHUD::kFadeDuration);
    EXPECT_EQ(spinners(*page), 0u);
    EXPECT_EQ(os::UserDefaults::standard()->object(CustomWebViewViewController::kCacheModelKey),
              nlohmann::json(0));

    // A new load after a finished one: failing has to take the spinner away just as finishing
    // does.
    page->web()->clickLink({"http://gateway.lumesca.example:8080/next"});
    page->web()->failLoad("offline");
    driver.advance(ui::ProgressHUD::kFadeDuration);
    EXPECT_EQ(spinners(*page), 0u);

    page->web()->clickLink({"http://gateway.lumesca.example:8080/slow"});
    // 9.9 s is just short of the limit. The 0.1 s below completes the 10 s, and the fade time
    // added to it lets the spinner disappear.
    driver.advance(9.9);
    EXPECT_EQ(spinners(*page), 1u);
    driver.advance(0.1 + ui::ProgressHUD::kFadeDuration);
    EXPECT_EQ(spinners(*page), 0u) << "a page that never finishes does not keep the spinner";
}

}  // namespace
}  // namespace lumesca
