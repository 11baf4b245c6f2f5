/*
 * Checks the app grid by itself, with a small owner object standing in for the screen that feeds
 * it and hears its taps. Setting the data source is what makes the grid read its apps, so a test
 * changes the owner's list and sets the same source again to reload. The checks cover how many
 * apps are shown, where the buttons sit, which badge they carry and what reaches the delegate. No
 * logo is delivered, because the transport answers without a response.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "appcentre/AppButton.h"
#include "appcentre/AppModel.h"
#include "appcentre/HotAppsView.h"
#include "appcentre/SubTitleView.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RecordingTransport.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "support/SandboxFixture.h"
#include "support/SdkState.h"
#include "support/UiFixture.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

// Ids run from 5000 and names and logos end in the index, so a check can tell an app's place from
// its content: index 6 has id 5006 and the name "应用6".
nlohmann::json hotApps(int count) {
    auto apps = nlohmann::json::array();
    for (int index = 0; index < count; ++index) {
        apps.push_back({{"id", 5000 + index},
                        {"name", "应用" + std::to_string(index)},
                        {"logo", "http://192.0.2.8/logo/" + std::to_string(index) + ".png"},
                        {"inapp_mode", 0},
                        {"type", 1}});
    }
    return apps;
}

// A screen holding an app grid: its apps and title, and what was tapped.
class AppsOwner : public HotAppsDatasource, public HotAppsDelegate {
  public:
    // Hands over the whole list without trimming it; cutting it to the grid's limit is left to the
    // grid.
    nlohmann::json dataSourceOfAppsView(HotAppsView&) override { return apps; }
    std::string titleOfAppsView(HotAppsView&) override { return "大家都在用"; }
    void clickedMoreItemOfAppsView(HotAppsView&) override { ++moreTaps; }
    void appsView_SelectedItem(HotAppsView&, const std::shared_ptr<AppModel>& app) override {
        selected.push_back(app);
    }

    // Kept as raw JSON so that a test can also supply something that is not a list.
    nlohmann::json apps = nlohmann::json::array();
    int moreTaps = 0;
    std::vector<std::shared_ptr<AppModel>> selected;
};

// Puts the shared image downloader on a recording transport and fixes the screen size, so that
// neither the network nor a real device affects the layout.
class HotAppsViewTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        sandbox_.emplace();
        sdk_.emplace();
        // An empty optional means no response, which leaves a button on its placeholder picture.
        transport->setHandler([](const net::HttpRequest&) { return std::optional<net::HttpResponse>(); });
        sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(transport));
        // The expected frames rest on this width: (320 − 20) / 4 gives columns of 75 points.
        ui::Screen::main().set(320, 568);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, before the base fixture goes. The two members are
        // optionals so that their lifetime can start and end inside these methods.
        sdk_.reset();
        sandbox_.reset();
        UiFixture::TearDown();
    }

    // The owner's list is filled before the data source is set, since that call loads the grid.
    // The grid is handed weak pointers, so the fixture's own reference is what keeps the owner
    // alive during the test.
    std::shared_ptr<HotAppsView> showApps(const std::string& type, bool needMore, int count) {
        owner->apps = hotApps(count);
        auto grid = ui::make<HotAppsView>(ui::Rect{0, 300, 320, 140}, type, needMore);
        grid->setDelegate(std::weak_ptr<HotAppsDelegate>(owner));
        grid->setDatasource(std::weak_ptr<HotAppsDatasource>(owner));
        return grid;
    }
    // Returns visible buttons in array order, leaving out the spare ones that a shorter list has
    // hidden.
    static std::vector<std::shared_ptr<AppButton>> shownButtons(const HotAppsView& grid) {
        std::vector<std::shared_ptr<AppButton>> shown;
        for (const auto& button : grid.buttonArray()) {
            if (!button->isHidden()) {
                shown.push_back(button);
            }
        }
        return shown;
    }

    std::shared_ptr<net::RecordingTransport> transport = std::make_shared<net::RecordingTransport>();
    std::shared_ptr<AppsOwner> owner = std::make_shared<AppsOwner>();

  private:
    std::optional<test::ScopedSandbox> sandbox_;
    std::optional<test::ScopedSdkState> sdk_;
};

TEST_F(HotAppsViewTest, TheGridShowsItsCappedAppsFourToARowAndGrowsToThem) {
    struct Case {
        const char* type;
        int apps;
        std::size_t shown;
        double height;
    };
    // Type "1" stops at 4 apps and type "2" at 8. The height is 40 for the title strip plus 90 for
    // each started row: five apps need two rows, 40 + 2 × 90 = 220, and no apps leave the strip
    // alone at 40.
    for (const auto& sizing : {Case{"1", 9, 4, 130}, Case{"1", 3, 3, 130}, Case{"2", 9, 8, 220},
                               Case{"2", 8, 8, 220}, Case{"2", 5, 5, 220}, Case{"2", 0, 0, 40}}) {
        SCOPED_TRACE(testing::Message() << "type " << sizing.type << ", " << sizing.apps << " apps");
        const auto grid = showApps(sizing.type, true, sizing.apps);
        ASSERT_EQ(grid->data().size(), sizing.shown);
        EXPECT_EQ(shownButtons(*grid).size(), sizing.shown);
        EXPECT_DOUBLE_EQ(grid->frame().height(), sizing.height);
        EXPECT_DOUBLE_EQ(grid->frame().y(), 300);
        EXPECT_EQ(grid->topView()->titleLabel()->text(), "大家都在用");
    }

    const auto grid = showApps("2", false, 6);
    const double width = (320 - 20) / 4.0;
    // Index 5 is the second button of the second row: x = 10 + 75 = 85 and y = 40 + 90 = 130.
    const auto& fifth = grid->buttonArray()[5];
    EXPECT_EQ(fifth->frame(), (ui::Rect{10 + width, 40 + 90, width, 90}));
    EXPECT_EQ(fifth->tag(), 105);
    EXPECT_EQ(fifth->nameLabel()->text(), "应用5");
    EXPECT_EQ(fifth->iconView()->imageURL()->absoluteString(), "http://192.0.2.8/logo/5.png");
    EXPECT_EQ(fifth->iconView()->image()->name(), ui::Image::named(AppButton::kPlaceholderImageName)->name());

    // Going from six apps to two reuses the same grid, so four buttons must hide and the height
    // must fall back to one row, 40 + 90 = 130.
    owner->apps = hotApps(2);
    grid->setDatasource(std::weak_ptr<HotAppsDatasource>(owner));
    EXPECT_EQ(shownButtons(*grid).size(), 2u) << "spare buttons hide";
    EXPECT_DOUBLE_EQ(grid->frame().height(), 130);
    // A JSON string in place of the list must count as no apps, not fail.
    owner->apps = nlohmann::json("not a list");
    grid->setDatasource(std::weak_ptr<HotAppsDatasource>(owner));
    EXPECT_TRUE(shownButtons(*grid).empty());
}

TEST_F(HotAppsViewTest, BadgesTellFreeAppsAndRunOutSubscriptions) {
    struct Case {
        std::optional<std::int64_t> inappMode;
        std::optional<std::int64_t> orderMode;
        std::optional<std::int64_t> overdue;
        std::optional<std::int64_t> type;
        const char* badge;
    };
    // In these rows the overdue badge needs inapp_mode 1 or 2 together with order_mode 1 and
    // overdue 1; changing one of them to another listed value removes it. The free badge appears
    // with inapp_mode 0 or absent when type is 1 or absent, while type 3 with inapp_mode 0 gets
    // none.
    for (const auto& rule : {
             Case{1, 1, 1, 1, AppButton::kOverdueBadgeImageName},
             Case{2, 1, 1, 3, AppButton::kOverdueBadgeImageName},
             Case{1, 1, 0, 1, nullptr},
             Case{1, 2, 1, 1, nullptr},
             Case{0, 1, 1, 3, nullptr},
             Case{0, std::nullopt, std::nullopt, 1, AppButton::kFreeBadgeImageName},
             Case{std::nullopt, std::nullopt, std::nullopt, std::nullopt, AppButton::kFreeBadgeImageName},
         }) {
        AppModel app;
        app.inapp_mode = rule.inappMode;
        app.order_mode = rule.orderMode;
        app.overdue = rule.overdue;
        app.type = rule.type;
        const char* badge = AppButton::badgeImageName(app);
        // A null result means no badge. It is turned into "none" because a std::string cannot be
        // built from a null pointer, and comparing strings checks the text rather than the
        // addresses.
        EXPECT_EQ(std::string(badge ? badge : "none"), std::string(rule.badge ? rule.badge : "none"))
            << rule.inappMode.value_or(-1) << " " << rule.orderMode.value_or(-1) << " "
            << rule.overdue.value_or(-1) << " " << rule.type.value_or(-1);
    }

    owner->apps = nlohmann::json::parse(R"([{"id": 1, "inapp_mode": 1, "order_mode": 1, "overdue": 1},
                                           {"id": 2, "inapp_mode": 0, "type": 2}])");
    auto grid = ui::make<HotAppsView>(ui::Rect{0, 0, 320, 140}, "1", true);
    grid->setDatasource(std::weak_ptr<HotAppsDatasource>(owner));
    EXPECT_EQ(grid->buttonArray()[0]->badgeView()->image()->name(), AppButton::kOverdueBadgeImageName);
    EXPECT_FALSE(grid->buttonArray()[0]->badgeView()->isHidden());
    // The same app comes back with overdue 0 and lands on the same first button, so the badge set
    // by the previous load has to be cleared.
    owner->apps = nlohmann::json::parse(R"([{"id": 1, "inapp_mode": 1, "order_mode": 1, "overdue": 0}])");
    grid->setDatasource(std::weak_ptr<HotAppsDatasource>(owner));
    EXPECT_TRUE(grid->buttonArray()[0]->badgeView()->isHidden()) << "a reused button loses its badge";
}

TEST_F(HotAppsViewTest, TapsHandTheAppAtThatPlaceAndMoreToTheDelegate) {
    const auto grid = showApps("2", true, 9);
    // The seventh button is tapped before the first, so the recorded order shows that each tap is
    // matched to its own place and not to the order of tapping.
    grid->buttonArray()[6]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    grid->buttonArray()[0]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(owner->selected.size(), 2u);
    EXPECT_EQ(owner->selected[0]->appId, 5006);
    // Compares pointers: the delegate must receive the very model the grid holds, not an equal
    // copy.
    EXPECT_EQ(owner->selected[0], grid->data()[6]);
    EXPECT_EQ(owner->selected[1]->name, "应用0");

    const auto& more = grid->topView()->moreButton();
    EXPECT_FALSE(more->isHidden());
    EXPECT_EQ(more->currentTitle(), "更多>");
    more->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(owner->moreTaps, 1);

    // The setting takes effect on a grid already on screen, without setting the data source again.
    grid->setNeedMore(false);
    EXPECT_TRUE(more->isHidden());
    const auto plain = showApps("1", false, 2);
    EXPECT_TRUE(plain->topView()->moreButton()->isHidden());
}

}  // namespace
}  // namespace lumesca
