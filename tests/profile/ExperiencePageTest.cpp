/*
 * Checks the role badge and the experience web page together, from the gateway's answer to the
 * title on the badge and from a script call to the screen it opens. Class names are registered to
 * a recording screen, so a test can read which screen was opened and what it was handed. A test
 * logs in before it builds a badge or page, because the user type and id decide what these show
 * and request. Gateway answers are awaited in real time through waitUntil, while delays,
 * transitions and messages move with the driver's manual clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExperienceGatewayFixture.h"
#include "chat/ChatScreenEntry.h"
#include "contacts/ContactsScreenEntry.h"
#include "homeschool/AddSendViewControllerEntry.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScriptContext.h"
#include "profile/ExpWebViewController.h"
#include "profile/RoleButton.h"
#include "support/ScopedClassRegistration.h"
#include "support/UiDriver.h"

namespace lumesca {
namespace {

constexpr const char* kExpTestPath = "/Tarnwell/api/experience/getExp";

// Every screen the experience page opens, standing in for the subsystems not built here: it records what
// it was handed.
class ExpPageScreenStandIn : public ui::ViewController,
                             public ChatScreenEntry,
                             public ContactsScreenEntry,
                             public HomeSchoolScreenEntry,
                             public AddSendViewControllerEntry {
  public:
    // Calls are stored as text with their argument, so one vector comparison checks the arguments,
    // the order and the absence of further calls.
    void initWithBack(bool withBack) override {
        calls.push_back(withBack ? "initWithBack(1)" : "initWithBack(0)");
    }
    void setIsShowRecipientList(bool show) override {
        calls.push_back(show ? "setIsShowRecipientList(1)" : "setIsShowRecipientList(0)");
    }
    void setDelegate(std::weak_ptr<AddSendViewControllerDelegate> delegate) override {
        // Held weakly, so the recorder does not keep the page alive; a test has to lock it before
        // use.
        menuDelegate = std::move(delegate);
        calls.push_back("setDelegate");
    }
    void hideButtons() override { calls.push_back("hideButtons"); }

    std::vector<std::string> calls;
    std::weak_ptr<AddSendViewControllerDelegate> menuDelegate;
};

// Registers the recording screens for the length of one test and keeps each instance in made, in
// order of creation.
class ExperiencePageTest : public test::ExperienceGatewayFixture {
  protected:
    void SetUp() override {
        ExperienceGatewayFixture::SetUp();
        for (const char* name :
             {"InvitationViewController", "AddSendViewController", "ChatListViewController",
              "ContactViewController", "HomeworkViewController", "SendNotificationViewController",
              "SendCommentViewController", "SendOfficeMessageViewController", "ModelTabController"}) {
            // The lambda copies the pointer, not the text; it stays valid after the loop because
            // it points to a string literal.
            registrations.push_back(std::make_unique<test::ScopedClassRegistration>(name, [this, name] {
                auto screen = ui::make<ExpPageScreenStandIn>();
                // The class name becomes the title, which is how topTitle() tells one recorded
                // screen from another.
                screen->setTitle(name);
                made.push_back(screen);
                return screen;
            }));
        }
    }
    void TearDown() override {
        // The factories capture this fixture, so they are unregistered before the rest of the
        // teardown runs.
        registrations.clear();
        ExperienceGatewayFixture::TearDown();
    }

    // The handler keeps its own copy of the reply, since it runs after this method has returned. A
    // later call puts a new answer in place of the old one.
    void answerExp(nlohmann::json reply) {
        servers.gateway.onPath(
            kExpTestPath, [reply](const test::ServerCall&) { return test::ServerReply::encrypted(reply); });
    }
    // Counts by path, so other requests to the same gateway do not disturb the totals.
    std::size_t expCalls() const {
        std::size_t count = 0;
        for (const auto& call : servers.gateway.calls()) {
            count += call.request.path == kExpTestPath ? 1 : 0;
        }
        return count;
    }
    // Builds a badge and waits until its title no longer contains the querying text. On a timeout
    // the failure is recorded but the badge is still returned, so the caller's title check shows
    // what it was stuck on.
    std::shared_ptr<RoleButton> settledBadge() {
        auto badge = RoleButton::initWithFrame({0, 0, 150, 35});
        EXPECT_TRUE(waitUntil(
            [&] { return badge->currentTitle().find(RoleButton::kQuerying) == std::string::npos; }));
        return badge;
    }
    std::shared_ptr<ExpWebViewController> openPage() {
        auto page = ExpWebViewController::initWithUrl(ExpWebViewController::pageUrl());
        navigation->pushViewController(page, false);
        driver.runPending();
        return page;
    }
    std::string topTitle() const { return navigation->topViewController()->title(); }

    std::vector<std::unique_ptr<test::ScopedClassRegistration>> registrations;
    std::vector<std::shared_ptr<ExpPageScreenStandIn>> made;
    // Declaration order matters for these three: members are initialised top to bottom, the
    // navigation controller needs home, and the driver needs the navigation controller.
    std::shared_ptr<ui::ViewController> home = ui::make<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation = ui::make<ui::NavigationController>(home);
    test::UiDriver driver{navigation};
};

TEST_F(ExperiencePageTest, ATeachersBadgeShowsTheValueTheServerReports) {
    logInAs("1");
    struct Case {
        nlohmann::json reply;
        std::string shown;
    };
    // Status and value may each come as a number or a string. A missing, null or empty value reads
    // as 0, while a status of -1 shows the failure text even though a value of 120 came with it.
    const std::vector<Case> cases{
        {{{"ret", "0"}, {"desc", 120}}, "教师 | 经验值:120"},
        {{{"ret", 0}, {"desc", "35"}}, "教师 | 经验值:35"},
        {{{"ret", "0"}}, "教师 | 经验值:0"},
        {{{"ret", "0"}, {"desc", nullptr}}, "教师 | 经验值:0"},
        {{{"ret", "0"}, {"desc", ""}}, "教师 | 经验值:0"},
        {{{"ret", "-1"}, {"desc", 120}}, "教师 | 经验值:查询失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        answerExp(c.reply);
        const auto badge = settledBadge();
        EXPECT_EQ(badge->currentTitle(), c.shown);
        EXPECT_EQ(badge->currentTitleColor(), ui::Color::hex("#EED048"));
    }
    // The last recorded call belongs to the final case above; it is copied before the failing
    // request below adds another.
    const auto call = servers.gateway.calls().back();
    EXPECT_EQ(call.request.path, kExpTestPath);
    EXPECT_TRUE(call.signatureValid);
    // Only the presence of these two fields is checked, not their content.
    EXPECT_TRUE(call.field("extend") && call.field("origin"));
    EXPECT_FALSE(call.field("commandtype"));

    servers.gateway.onPath(kExpTestPath,
                           [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    EXPECT_EQ(settledBadge()->currentTitle(), "教师 | 经验值:查询失败") << "a failed request";
}

TEST_F(ExperiencePageTest, AVisitorOrSelfRegisteredTeacherSeesZeroWithoutAQuery) {
    logInAs("1");
    // A value of 7 is ready on the gateway, so a badge that did query would give itself away by
    // its title as well as by the call count.
    answerExp({{"ret", "0"}, {"desc", 7}});
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"isVisitor", "1"}, {"KEY_ORGIN", "1"}}) {
        SCOPED_TRACE(key);
        os::UserDefaults::standard()->setObject(key, value);
        // Built directly rather than through settledBadge(), because the zero has to be there at
        // once, with no wait.
        const auto badge = RoleButton::initWithFrame({0, 0, 150, 35});
        EXPECT_EQ(badge->currentTitle(), "教师 | 经验值:0");
        // Removed so that the second pass tests its own key alone.
        os::UserDefaults::standard()->removeObjectForKey(key);
    }
    // Gives a query that was merely postponed the time to show up before the count is read.
    driver.advance(1);
    EXPECT_EQ(expCalls(), 0u);
}

TEST_F(ExperiencePageTest, AParentsBadgeReadsParentInWhiteAndTakesNoTaps) {
    logInAs("3");
    const auto badge = RoleButton::initWithFrame({0, 0, 150, 35});
    badge->layoutIfNeeded();
    EXPECT_EQ(badge->currentTitle(), "家长");
    EXPECT_EQ(badge->currentTitleColor(), ui::Color::white());
    EXPECT_EQ(badge->currentImage(), nullptr);
    EXPECT_FALSE(badge->isUserInteractionEnabled());
    // The title takes the full width of 150 and is centred vertically: (35 - 20) / 2 = 7.5.
    EXPECT_EQ(badge->titleLabel()->frame(), (ui::Rect{0, 7.5, 150, 20}));
    // A value pushed in from outside must not replace the parent's text.
    badge->showTitle("99");
    EXPECT_EQ(badge->currentTitle(), "家长");
    driver.advance(1);
    EXPECT_EQ(expCalls(), 0u);
}

TEST_F(ExperiencePageTest, ATeachersBadgeLaysOutIconAndTitleAndNeverHighlights) {
    logInAs("1");
    answerExp({{"ret", "0"}, {"desc", 3}});
    const auto badge = settledBadge();
    badge->layoutIfNeeded();
    EXPECT_EQ(badge->currentImage()->name(), "teacherIcon");
    // The icon is centred vertically, (35 - 12.5) / 2 = 11.25. The title starts 2 points after its
    // 10.5 width, at 12.5, and takes the remaining 150 - 12.5 = 137.5.
    EXPECT_EQ(badge->imageView()->frame(), (ui::Rect{0, 11.25, 10.5, 12.5}));
    EXPECT_EQ(badge->titleLabel()->frame(), (ui::Rect{12.5, 7.5, 137.5, 20}));
    EXPECT_EQ(badge->titleLabel()->font(), ui::Font::boldSystem(12));
    // The touch lands inside the badge, so the missing highlight is the badge's own doing and not
    // a missed touch; it still accepts interaction.
    badge->touchDown({5, 5});
    EXPECT_FALSE(badge->isHighlighted());
    EXPECT_TRUE(badge->isUserInteractionEnabled());
}

TEST_F(ExperiencePageTest, ThePageIsAPlainRequestTitledExperience) {
    logInAs("1");
    const auto page = openPage();
    // The first load is the page itself; at(0) throws if opening the page loaded nothing.
    const auto& request = page->webView()->loads().at(0).request;
    EXPECT_EQ(request.url, servers.gateway.url("/Tarnwell/ucenter/experience/index?userId=1001"));
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(page->title(), "经验值");
    EXPECT_TRUE(page->webView()->scriptContext()->hasFunction("expAction"));
    EXPECT_TRUE(page->webView()->scriptContext()->hasFunction("expTips"));
}

TEST_F(ExperiencePageTest, LeavingAfterALinkStepsBackFirstAndOnlyTheFinalLeaveReloadsTheBadge) {
    logInAs("1");
    answerExp({{"ret", "0"}, {"desc", 10}});
    const auto badge = settledBadge();
    ASSERT_EQ(expCalls(), 1u);
    const auto page = openPage();
    page->delegate = badge;
    // Following a link gives the web view a history entry, which is what makes the first back step
    // stay on this screen.
    page->webView()->clickLink({servers.gateway.url("/Tarnwell/ucenter/experience/rules")});

    page->backBtnClicked();
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(page->webView()->request()->url, ExpWebViewController::pageUrl());
    EXPECT_EQ(expCalls(), 1u) << "a step back in the page history tells nobody";

    // The new value differs from the 10 already shown, so a title of 25 can only come from a
    // second query.
    answerExp({{"ret", "0"}, {"desc", 25}});
    page->backBtnClicked();
    EXPECT_TRUE(waitUntil([&] { return badge->currentTitle() == "教师 | 经验值:25"; }));
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_EQ(expCalls(), 2u);
}

TEST_F(ExperiencePageTest, ThePagesShortcutsOpenTheirScreens) {
    logInAs("1");
    struct Case {
        std::string name;
        std::string opened;  // the stand-in's title; empty when nothing opens
        std::vector<std::string> handed;
        double delay;
    };
    // Each name maps to the screen it opens and the calls that screen receives. The last two rows,
    // an unlisted name and an empty one, must leave the page on top and create nothing.
    const std::vector<Case> cases{
        {"gotoYq", "InvitationViewController", {}, 0},
        {"gotoBjkj", "ChatListViewController", {"initWithBack(1)"}, 0},
        {"gotoBjth", "ContactViewController", {"initWithBack(1)"}, ExpWebViewController::kContactsDelay},
        {"gotoXx", "", {}, 0},
        {"", "", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied per case so that made.at(0) is the screen of this case.
        made.clear();
        const auto page = openPage();
        page->webView()->scriptContext()->call("expAction", {c.name});
        if (c.delay > 0) {
            // Runs what is already due without moving the clock on, to show that the contacts
            // screen really waits for its delay.
            driver.runPending();
            EXPECT_EQ(navigation->topViewController(), page) << "not before the delay";
            driver.advance(c.delay);
        }
        driver.advance(1);
        if (c.opened.empty()) {
            EXPECT_EQ(navigation->topViewController(), page);
            EXPECT_TRUE(made.empty());
        } else {
            EXPECT_EQ(topTitle(), c.opened);
            EXPECT_EQ(made.at(0)->calls, c.handed);
        }
        // Takes the case's page off the stack too, so the next case starts from home again.
        navigation->popToRootViewController(false);
    }
}

TEST_F(ExperiencePageTest, TheSendMenuComesWithoutItsHiddenChoicesAndEachChoicePushesItsComposer) {
    logInAs("1");
    const auto page = openPage();
    page->webView()->scriptContext()->call("expAction", {"gotoJxhd"});
    driver.advance(1);
    ASSERT_EQ(made.size(), 1u);
    // Keeps its own reference, because made is cleared for every choice below.
    const auto menu = made[0];
    EXPECT_EQ(navigation->presentedViewController(), menu);
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"setDelegate", "hideButtons"}));
    const auto delegate = menu->menuDelegate.lock();
    // The cast brings the page to the same interface type, so the two pointers can be compared;
    // equality proves that the page itself answers the menu.
    ASSERT_EQ(delegate, std::static_pointer_cast<AddSendViewControllerDelegate>(page));
    // The menu is presented over the stack, so it is closed before the choices push their screens.
    menu->dismissViewController(false);

    using Choice = void (AddSendViewControllerDelegate::*)(ui::Control*);
    // Pairs each delegate method with the screen it must push and the calls that screen receives;
    // only the office message composer is told to show its recipient list.
    const std::vector<std::tuple<Choice, std::string, std::vector<std::string>>> choices{
        {&AddSendViewControllerDelegate::sendHomeworkBtnActionDelegate, "HomeworkViewController", {}},
        {&AddSendViewControllerDelegate::sendNotificationBtnActionDelegate,
         "SendNotificationViewController",
         {}},
        {&AddSendViewControllerDelegate::sendCommentBtnActionDelegate, "SendCommentViewController", {}},
        {&AddSendViewControllerDelegate::sendOfficeMessageBtnActionDelegate,
         "SendOfficeMessageViewController",
         {"setIsShowRecipientList(1)"}},
        {&AddSendViewControllerDelegate::manageModelBtnActionDelegate, "ModelTabController", {}},
    };
    // Each method is called through its member pointer with a null control, so the choice must not
    // depend on which button sent it.
    for (const auto& [choice, screen, handed] : choices) {
        SCOPED_TRACE(screen);
        made.clear();
        ((*delegate).*choice)(nullptr);
        driver.advance(1);
        EXPECT_EQ(topTitle(), screen);
        EXPECT_EQ(made.at(0)->calls, handed);
        // Brings the page back to the top, so each composer is pushed from the same place.
        navigation->popViewController(false);
    }
}

TEST_F(ExperiencePageTest, TipsShowTheirTextForOneSecondAndForeignPagesGetNoBridge) {
    logInAs("1");
    const auto page = openPage();
    page->webView()->scriptContext()->call("expTips", {"5"});
    EXPECT_TRUE(driver.findByText("5"));
    // One second on display, then the fade, then one spare second, so the lookup does not land on
    // the edge of the removal.
    driver.advance(1 + ui::ProgressHUD::kFadeDuration + 1);
    EXPECT_FALSE(driver.findByText("5"));

    // The address lies outside the gateway's host. Waiting out the configuration delay matters,
    // because the missing function proves nothing before the bridge would have been set up.
    page->webView()->clickLink({"http://partner.example/experience"});
    driver.advance(WebViewViewController::kConfigDelay);
    EXPECT_FALSE(page->webView()->scriptContext()->hasFunction("expAction"));
}

}  // namespace
}  // namespace lumesca
