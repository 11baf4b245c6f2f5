/*
 * Mounts the side menu on a screen and checks what it displays and what it passes to its delegate.
 * Each test stores a login first, plus any user defaults it depends on, and only then builds the
 * menu with showMenu(), which attaches the current listener. Taps, direct calls and posted
 * notifications then drive the menu. The results are read back from its views, from the listener's
 * records or from stored state.
 */
#include <gtest/gtest.h>

#include "MainTabBarFixture.h"
#include "campaigns/MainEventManager.h"
#include "foundation/ButtonExpand.h"
#include "foundation/LoginUserUtil.h"
#include "frame/SideslipView.h"
#include "frame/SliderButton.h"
#include "frame/SliderTableViewCell.h"
#include "platform/os/Bundle.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "profile/RoleButton.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/RemoteImageView.h"

namespace lumesca::test {
namespace {

// Records what the menu passes on.
class SideMenuListener : public sideslipViewDelegate {
  public:
    // Only the row is kept, since every index path these tests use lies in section 0.
    void sideslipViewTableView_didSelectRowAtIndexPath(ui::TableView&,
                                                       const ui::IndexPath& indexPath) override {
        rows.push_back(indexPath.row);
    }
    void settingBtnActionDelegate(ui::Button* button) override {
        // A null button is recorded as -1, so a call without a sender still leaves an entry and
        // the order of calls stays visible.
        buttons.push_back(button ? button->tag() : -1);
    }
    void onLogoutBtnClicked() override { ++logouts; }
    void changeImageBtnActionSideslipViewDelegate(ui::Control&) override { ++avatarTaps; }
    void pushToExp(const std::shared_ptr<ExpWebViewDeleagte>& badge) override { expBadges.push_back(badge); }
    void pushToSignInUrl_name(const std::string& url, const std::string& name) override {
        signIns.emplace_back(url, name);
    }

    std::vector<int> rows;
    std::vector<int> buttons;
    int logouts = 0;
    int avatarTaps = 0;
    std::vector<std::shared_ptr<ExpWebViewDeleagte>> expBadges;
    std::vector<std::pair<std::string, std::string>> signIns;
};

class SideslipViewTest : public MainTabBarFixture {
  protected:
    // The delegate is set before the menu joins the screen, so a test that wants another listener
    // must replace the member before calling this. The layout pass comes last, once the menu is in
    // the view tree, and tests query cells right after it.
    std::shared_ptr<SideslipView> showMenu() {
        auto screen = ui::make<ui::ViewController>();
        driver.setRoot(screen);
        auto menu = ui::make<SideslipView>(ui::Rect{0, 0, 375, 667});
        menu->setDelegate(listener);
        screen->view()->addSubview(menu);
        menu->tableView()->layoutIfNeeded();
        return menu;
    }

    static std::vector<std::string> rowNames(const SideslipView& menu) {
        std::vector<std::string> names;
        for (const auto& row : menu.m_arrSliderType()) {
            names.push_back(row.name);
        }
        return names;
    }

    // Yields null when the row has no cell or the cell is of another class, so callers assert the
    // result before using it.
    std::shared_ptr<SliderTableViewCell> cellAt(const SideslipView& menu, int row) const {
        return std::dynamic_pointer_cast<SliderTableViewCell>(menu.tableView()->cellForRow({0, row}));
    }

    std::shared_ptr<SideMenuListener> listener = std::make_shared<SideMenuListener>();
};

struct MenuRowsCase {
    const char* name;
    // An empty optional leaves the key absent, which differs from a stored 0. The JSON type lets a
    // case hold either a number or text.
    std::optional<nlohmann::json> planStatus;
    bool registered;
    bool hasClassNetworkRow;
};

TEST_F(SideslipViewTest, TheClassNetworkRowIsSecondOnlyWithThePlanOpenOrForRegisteredUsers) {
    const MenuRowsCase cases[] = {{"plan open", 1, false, true},
                                  {"plan open as text", "1", false, true},
                                  {"plan offered", 0, false, false},
                                  {"no plan state", std::nullopt, false, false},
                                  {"registered without plan", std::nullopt, true, true}};
    for (const auto& rows : cases) {
        SCOPED_TRACE(rows.name);
        storeLogin("1");
        auto defaults = os::UserDefaults::standard();
        // Defaults carry over from one pass of the loop to the next. Without this removal "no plan
        // state" would still see the 0 stored by "plan offered".
        defaults->removeObjectForKey("KEY_ISOPEN_LATTICE");
        if (rows.planStatus) {
            defaults->setObject("KEY_ISOPEN_LATTICE", *rows.planStatus);
        }
        defaults->setObject("KEY_ORGIN", rows.registered ? "1" : "0");

        const auto menu = showMenu();
        std::vector<std::string> expected{"我的书包", "切换帐号", "修改密码", "版本更新", "退出应用"};
        if (rows.hasClassNetworkRow) {
            // Inserting at begin() + 1 puts the extra row between the first and second entries,
            // giving six rows instead of five.
            expected.insert(expected.begin() + 1, "Lattice");
        }
        EXPECT_EQ(rowNames(*menu), expected);
        EXPECT_EQ(menu->tableView()->numberOfRows(0), static_cast<int>(expected.size()));
        // The static check has to agree with the rows the menu built from the same defaults.
        EXPECT_EQ(SideslipView::hasClassNetworkRow(), rows.hasClassNetworkRow);
    }
}

TEST_F(SideslipViewTest, RowsShowTheirPictureTitleAndTheVersionWithoutAMark) {
    storeLogin("1");
    // Stored without a prefix: the menu adds the "v", so "4.2.1" is displayed as "v4.2.1".
    os::Bundle::main().setShortVersion("4.2.1");
    const auto menu = showMenu();

    const auto first = cellAt(*menu, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_nameLab()->text(), "我的书包");
    EXPECT_EQ(first->m_icon()->image()->name(), ui::Image::named("slide_mybagbag@2x")->name());
    EXPECT_TRUE(first->m_detailLab()->isHidden());
    EXPECT_FALSE(first->markImageView()->isHidden());

    // Index 3 holds the version row only in the five-row list. With the class network row present
    // it would move to 4.
    const auto version = cellAt(*menu, 3);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->m_nameLab()->text(), "版本更新");
    EXPECT_FALSE(version->m_detailLab()->isHidden());
    EXPECT_EQ(version->m_detailLab()->text(), "v4.2.1");
    // The version row reverses the first one: its detail text is visible and its mark is hidden.
    EXPECT_TRUE(version->markImageView()->isHidden());
    EXPECT_EQ(menu->tableView()->rectForRow({0, 1}).size.height, SideslipView::kRowHeight);
}

TEST_F(SideslipViewTest, RowsButtonsAndAvatarGoToTheDelegateAndNowhereWithoutOne) {
    storeLogin("1");
    const auto menu = showMenu();
    ASSERT_TRUE(menu->tableView()->tapRow({0, 2}));
    // A row past the end, as a stale table could report it.
    menu->didSelectRow(*menu->tableView(), {0, 7});
    ASSERT_TRUE(driver.tap(menu->aboutBtn()));
    ASSERT_TRUE(driver.tap(menu->settingBtn()));
    ASSERT_TRUE(driver.tap(menu->changeImageBtn()));
    menu->setBtnClicked();
    menu->logoutBtnClicked();
    // Row 7 leaves no entry because the list ends at index 4, so the tap on row 2 is the only one
    // recorded.
    EXPECT_EQ(listener->rows, std::vector<int>{2});
    // The about button carries tag 2 and the settings button tag 0. The -1 comes from
    // setBtnClicked(), which reports no button.
    EXPECT_EQ(listener->buttons, (std::vector<int>{2, 0, -1}));
    EXPECT_EQ(listener->avatarTaps, 1);
    EXPECT_EQ(listener->logouts, 1);

    // Drops the fixture's reference to the listener. The taps below must still be accepted, with
    // nobody left to receive them.
    listener.reset();
    EXPECT_TRUE(menu->tableView()->tapRow({0, 1}));
    EXPECT_TRUE(driver.tap(menu->feedBackBtn()));
}

struct BadgeCase {
    const char* name;
    bool visitor;
    bool registered;
    const char* refusal;  // null: the experience page opens
};

TEST_F(SideslipViewTest,
       TheRoleBadgeIsRefusedToVisitorsAndRegisteredUsersAndOpensTheExperiencePageOtherwise) {
    // With both flags set the visitor text is expected, so the visitor check has to come before
    // the registered one.
    const BadgeCase cases[] = {{"visitor", true, false, SideslipView::kNotForVisitorsText},
                               {"visitor and registered", true, true, SideslipView::kNotForVisitorsText},
                               {"registered", false, true, SideslipView::kNotForRegisteredText},
                               {"plan user", false, false, nullptr}};
    for (const auto& badge : cases) {
        SCOPED_TRACE(badge.name);
        storeLogin("3");
        LoginUserUtil::setIsVisitor(badge.visitor);
        // The flag is stored as a number here and as text in the row test, so both forms must be
        // understood.
        os::UserDefaults::standard()->setObject("KEY_ORGIN", badge.registered ? 1 : 0);
        // A new listener for each case starts with no recorded badges. It must exist before
        // showMenu(), which hands it to the menu.
        listener = std::make_shared<SideMenuListener>();
        const auto menu = showMenu();
        ASSERT_TRUE(driver.tap(menu->roleButton()));

        const auto alert = driver.find<CommonAlertView>();
        if (badge.refusal) {
            ASSERT_TRUE(alert);
            EXPECT_TRUE(driver.findByText(badge.refusal));
            EXPECT_TRUE(listener->expBadges.empty());
            // Takes the alert away so that the next case's search cannot find it, which matters
            // most for the last case, where none may appear.
            alert->removeFromSuperview();
        } else {
            EXPECT_FALSE(alert);
            ASSERT_EQ(listener->expBadges.size(), 1u);
            // The badge passes itself along, so the button is cast to the interface type and
            // compared as the same object.
            EXPECT_EQ(listener->expBadges[0],
                      std::static_pointer_cast<ExpWebViewDeleagte>(menu->roleButton()));
        }
    }
}

TEST_F(SideslipViewTest, ASignInNoticeAddsOneButtonWhoseLatestActionRecordsTheDayAndOpensThePage) {
    storeLogin("1");
    const auto menu = showMenu();
    EXPECT_FALSE(menu->signInButton());
    auto& center = os::NotificationCenter::defaultCenter();
    center.post(SideslipView::kSignInNotification,
                {{"url", "https://events.test/first"}, {"name", "第一次"}});
    const auto button = menu->signInButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "签到");
    center.post(SideslipView::kSignInNotification,
                {{"url", "https://events.test/daily"}, {"name", "每日签到"}});
    // The second notice reuses the existing button and replaces only its action, so the pointer
    // stays the same.
    EXPECT_EQ(menu->signInButton(), button);

    int removals = 0;
    auto token = center.observe(SideslipView::kRemoveSignInNotification,
                                [&removals](const os::Notification&) { ++removals; });
    // Checked before the tap, to show that the tap is what records the day.
    EXPECT_FALSE(MainEventManager::isOpenedSignInViewToday());
    ASSERT_TRUE(driver.tap(button));
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(MainEventManager::isOpenedSignInViewToday());
    // Two notices but one tap must give one entry. If the first action stayed attached beside the
    // second, there would be two.
    ASSERT_EQ(listener->signIns.size(), 1u);
    EXPECT_EQ(listener->signIns[0],
              (std::pair<std::string, std::string>{"https://events.test/daily", "每日签到"}));
}

TEST_F(SideslipViewTest, TheAvatarReloadsWhenAnUploadSucceeds) {
    storeLogin("1");
    const auto menu = showMenu();
    // Looks the URL up afresh on each call and turns a missing one into an empty string, so the
    // checks before and after the reload compare plain text.
    const auto loading = [&menu] {
        const auto& url = menu->avatarImageView()->classIconView()->imageURL();
        return url ? url->absoluteString() : std::string();
    };
    EXPECT_EQ(loading(), "");
    // The notification carries no URL, so the new address has to be in the stored login before it
    // is posted.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", "5001"}, {"userType", "1"}, {"avatar", "https://files.test/new.png"}}));
    os::NotificationCenter::defaultCenter().post(SideslipView::kUploadAvatarSuccessNotification);
    // The reload waits for the main loop's next turn.
    EXPECT_EQ(loading(), "");
    runPending();
    EXPECT_EQ(loading(), "https://files.test/new.png");
}

}  // namespace
}  // namespace lumesca::test
