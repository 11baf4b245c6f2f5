/*
 * Plays whole account sessions on one window: a login through the login screen, some use of the
 * tabs, a way out, and often another login. The scripted servers answer, and a test sets the
 * replies it needs before the login that asks for them. The login screen, the saved login,
 * NewMsgManager and the chat manager outlast a session, so the looping tests take counts
 * beforehand and compare with those. The later tests look at what a departed account leaves
 * behind: its scope, its timer, views on the window, stored defaults and files in the sandbox.
 */
#include <atomic>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "LoginToTabsFixture.h"
#include "MainTabBarFixture.h"
#include "account/LoginButton.h"
#include "account/LoginNewController.h"
#include "account/LoginTextView.h"
#include "account/ParentOrderViewController.h"
#include "account/RegisterModel.h"
#include "chat/ReceivedImageview.h"
#include "contacts/ContactCall.h"
#include "contacts/ContactViewController.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginKeys.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "frame/MainTabBarViewController.h"
#include "frame/SideslipView.h"
#include "frame/SideslipViewController.h"
#include "frame/XTNavigationController.h"
#include "homeschool/NewMsgManager.h"
#include "platform/img/Bitmap.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/CloudPush.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScriptedFinger.h"
#include "platform/ui/TextField.h"
#include "profile/LatticeContentInfoViewController.h"
#include "profile/MyViewComtroller.h"
#include "profile/Myitem.h"
#include "screens/LaunchImageView.h"
#include "screens/MainDataModel.h"
#include "support/ReplyFence.h"
#include "support/ScopedClassRegistration.h"
#include "support/SecretWalk.h"
#include "widgets/CommonAlertView.h"

namespace lumesca::test {
namespace {

// From the login screen to the tab root through the loopback gateway, as a person logs in with a password.
class SideslipViewControllerLoginTest : public LoginToTabsFixture {};

TEST_F(SideslipViewControllerLoginTest, ATeacherAndAParentGetTheirTabsAndThePushChannelIsReported) {
    // Both roles log in one after the other in the same running app, so the second round also
    // shows that the first left nothing in its way.
    for (const auto& role : {kSideslipLoginTeacher, kSideslipLoginParent}) {
        SCOPED_TRACE(role.name);
        answerLogin(role);
        // The outcome is set before the login because the login starts the binding; its channel
        // id, and not the push user, must come back as deviceid in the report.
        sdk::CloudPush::shared().setBindOutcome(
            sdk::CloudPush::BindOutcome::success("channel-9", "push-user"));
        const auto reports = gatewayCalls("push_login");
        const auto shown = logIn();
        ASSERT_TRUE(shown);
        const auto tabRoot = shown->tabbarControl();
        ASSERT_TRUE(tabRoot);
        ASSERT_EQ(tabRoot->viewControllers().size(), MainTabBarViewController::kTabCount);
        // The tabs hold test screens that remember the class name they were created for, so madeAs
        // shows which home screen the role was given.
        const auto home = std::dynamic_pointer_cast<TabRootScreenStandIn>(tabRoot->viewControllers()[0]);
        ASSERT_TRUE(home);
        EXPECT_EQ(home->madeAs, role.homeTab);
        EXPECT_EQ(chat->logins, 1);

        // The report follows the binding and is not there as soon as the tabs show. Counting from
        // the earlier reports keeps the first role's from passing for the second's.
        ASSERT_TRUE(waitForGatewayCalls("push_login", reports + 1));
        const auto report = servers.gateway.lastCall("push_login");
        EXPECT_EQ(report->field("devicetype"), "2");
        EXPECT_EQ(report->field("deviceid"), "channel-9");
        // Both roles log in with the same default token, so one expected value serves both rounds.
        EXPECT_EQ(report->token(), "tok-5001");

        // Back to the login screen for the next role.
        shown->logoutToLoginView();
        advance(1.0);
        // The chat manager is shared by the rounds, and each expects exactly one login.
        chat->logins = 0;
        // The message timer belongs to a shared instance and would otherwise keep polling into the
        // next round or test.
        NewMsgManager::sharedInstance().endTimer();
    }
}

TEST_F(SideslipViewControllerLoginTest, ABackOnATabRootKeepsTheTabsWhileLoggedIn) {
    answerLogin(kSideslipLoginTeacher);
    const auto shown = logIn();
    ASSERT_TRUE(shown);
    const auto tabRoot = shown->tabbarControl();
    // This finger works on the window itself, so a swipe goes to whatever on screen would take it.
    ui::Finger finger(driver.window());
    const std::pair<std::size_t, const char*> tabs[] = {{0, "the home tab"}, {1, "the chat list"}};
    for (const auto& [tab, name] : tabs) {
        SCOPED_TRACE(name);
        tabRoot->setSelectedIndex(tab);
        runPending();
        // As the real home tabs and chat list do: a tab root shows no back arrow.
        const auto shownTab = std::dynamic_pointer_cast<BaseViewController>(tabRoot->viewControllers()[tab]);
        ASSERT_TRUE(shownTab);
        shownTab->removeBackBtn();
        EXPECT_FALSE(finger.swipeBack()) << "the edge swipe";
        advance(1.0);
        // The container lies on the root stack above the login screen, so a back that got through
        // would uncover the login while the account is still logged in.
        EXPECT_EQ(root->topViewController(), shown);
        // The same must hold for a back made by script and not by the edge swipe.
        EXPECT_FALSE(scriptedBack());
        advance(1.0);
        EXPECT_EQ(root->topViewController(), shown);
    }
    EXPECT_TRUE(LoginUserUtil::isLogined());

    // A screen opened from a tab still goes back to it.
    const auto detail = ui::make<ui::ViewController>();
    // Screens opened from a tab go on the main control's own stack. The swipe must pop that inner
    // stack and leave the container on top of the root stack.
    shown->mainControl()->pushViewController(detail, false);
    runPending();
    EXPECT_TRUE(finger.swipeBack());
    advance(1.0);
    EXPECT_EQ(shown->mainControl()->topViewController(), tabRoot);
    EXPECT_EQ(root->topViewController(), shown);
}

// One command and the reply by which the server declares the session over; the ret codes -500 and
// -1001 must both have that effect.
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
        // Set before the login, as uploadversion is already sent while the container loads.
        answerOnGateway(expiry.command, expiry.reply);
        const auto calls = gatewayCalls(expiry.command);
        const auto shown = logIn();
        ASSERT_TRUE(shown);
        // The login's own end of the scope before it logged the chat manager out already.
        const int logouts = chat->logouts;
        // The timer and autoLogin are checked in their logged-in state first, so that their
        // opposite values below can only come from the expiry.
        ASSERT_TRUE(NewMsgManager::sharedInstance().isTimerRunning());
        ASSERT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist()->at("autoLogin"), "1");
        ASSERT_TRUE(waitForGatewayCalls(expiry.command, calls + 1));

        // The session ends a second after the reply.
        ASSERT_TRUE(waitUntil([&] {
            // The session's end waits on the clock, which moves here by a quarter of a second per
            // try, so about four tries after the reply is handled bring up the alert.
            advance(0.25);
            return driver.find<CommonAlertView>() != nullptr;
        }));
        EXPECT_TRUE(driver.findByText("当前账户过期"));
        EXPECT_TRUE(driver.findByText("请重新登录"));
        ASSERT_TRUE(driver.tapText("好"));
        advance(1.0);

        EXPECT_EQ(root->topViewController(), loginScreen);
        // Exactly one more logout: the expiry must not log the chat manager out twice.
        EXPECT_EQ(chat->logouts, logouts + 1);
        EXPECT_FALSE(NewMsgManager::sharedInstance().isTimerRunning());
        EXPECT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist()->at("autoLogin"), "0");
        // The order of these two matters. When the case is uploadversion, the first line leaves it
        // with a bare result and the second then gives it a proper version reply. For getEvensNew
        // the first line simply ends the expiry.
        answerOnGateway(expiry.command, {{"result", "0"}});
        answerOnGateway("uploadversion", versionReply({{"versionCode", kInstalledBuild}}));
    }
}

struct LateClassListCase {
    const char* name;
    // Whether the teacher opens a screen from a tab before the class list comes.
    bool opensAScreenMeanwhile;
};

TEST_F(SideslipViewControllerLoginTest, AClassListLostAtLoginStillBringsThePlanNoticeOnceOnTheTabRoot) {
    // The real contacts tab, which asks for the class list again as it appears.
    ScopedClassRegistration realContacts("ContactViewController", [] {
        return std::static_pointer_cast<ui::Object>(ui::make<ContactViewController>());
    });
    const LateClassListCase cases[] = {{"the tab root shows when it comes", false},
                                       {"a screen opened from a tab shows when it comes", true}};
    int session = 0;
    for (const auto& late : cases) {
        SCOPED_TRACE(late.name);
        answerLogin(kSideslipLoginTeacher, "tok-" + std::to_string(++session));
        // The handler stays registered when the round ends, so it shares ownership of the flag and
        // the gate. The flag is atomic because the handler and the test need not run on the same
        // thread.
        const auto classListComes = std::make_shared<std::atomic<bool>>(false);
        const auto classListGate = std::make_shared<ReplyGate>();
        servers.gateway.onCommand("grouplistnew", [classListComes, classListGate](const ServerCall&) {
            // Until the flag is set, the list fails as it does at login. Afterwards the reply is
            // complete but held at the gate, so the test decides whether it arrives before or
            // after a screen is opened.
            if (!classListComes->load()) {
                return ServerReply::httpError(500);
            }
            auto reply = ServerReply::encrypted(
                {{"result", "1"},
                 {"has_shortdn", "1"},
                 {"list", nlohmann::json::array({{{"classid", 31},
                                                  {"name", "一年级1班"},
                                                  {"role", "1"},
                                                  {"memberlist", nlohmann::json::array({{{"userid", "5001"},
                                                                                         {"name", "王老师"},
                                                                                         {"type", "2"},
                                                                                         {"role", "2"},
                                                                                         {"dn", "13800000001"}}})}}})}});
            reply.gate = classListGate;
            return reply;
        });
        // Counts both kinds of plan page created so far. The total only grows, so it is compared
        // with pagesBefore.
        const auto planPages = [this] {
            return made("LatticeContentTipViewController").size() + made("LatticeContentInfoViewController").size();
        };
        const auto pagesBefore = planPages();
        const auto eventRequests = gatewayCalls("getEvensNew");
        const auto classListAsks = gatewayCalls("grouplistnew");

        const auto shown = logIn();
        ASSERT_TRUE(shown);
        const auto tabRoot = shown->tabbarControl();
        const auto& mainStack = shown->mainControl();
        // The event list is requested after the class-network step, so once it has been asked for,
        // the login has gone past the point where the notice would have come.
        ASSERT_TRUE(waitForGatewayCalls("getEvensNew", eventRequests + 1));
        // No value at all, as opposed to a stored answer: without the class list the app does not
        // know whether there is a plan.
        EXPECT_FALSE(LoginUserUtil::LatticeStatus());
        EXPECT_EQ(planPages(), pagesBefore);

        // The class list answers now; the contacts tab asks for it as it appears.
        classListComes->store(true);
        // In the first case the gate is open before the tab is tapped. In the second it stays shut
        // until the other screen is on top.
        if (!late.opensAScreenMeanwhile) {
            classListGate->open();
        }
        // Index 2 is the contacts tab; its button is tapped so that the real screen appears and
        // makes its own request.
        ASSERT_TRUE(driver.tap(tabRoot->m_tabbar()->m_arrBGButton()[2]->btn()));
        // Two more requests than before the login: the one that failed during it and the one from
        // the contacts tab.
        ASSERT_TRUE(waitForGatewayCalls("grouplistnew", classListAsks + 2));
        const auto detail = ui::make<ui::ViewController>();
        if (late.opensAScreenMeanwhile) {
            mainStack->pushViewController(detail, false);
            runPending();
            classListGate->open();
            // Once the status has a value the list has been handled, and only then does the
            // missing notice mean that it was held back.
            ASSERT_TRUE(waitUntil([] { return LoginUserUtil::LatticeStatus().has_value(); }));
            runPending();
            EXPECT_EQ(mainStack->topViewController(), detail) << "nothing is pushed over the screen she opened";
            EXPECT_EQ(planPages(), pagesBefore);
            // Closing her screen brings the tab root back, which is the moment the postponed
            // notice has to appear.
            mainStack->popViewController(false);
            runPending();
        }
        ASSERT_TRUE(waitUntil([&] { return planPages() == pagesBefore + 1; }));
        const auto notice = std::dynamic_pointer_cast<TabRootScreenStandIn>(mainStack->topViewController());
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->madeAs, "LatticeContentTipViewController");
        // The tab root records that the notice was shown, and the refresh below must not show it a
        // second time.
        EXPECT_TRUE(tabRoot->m_isShowLattice());

        // Back on the tab root, and the classes are refreshed again: the notice does not come back.
        mainStack->popViewController(false);
        runPending();
        // This makes the contacts refresh again, the same event that led to the notice the first
        // time.
        os::NotificationCenter::defaultCenter().post(KEY_NEED_UPDATE_CONTACT);
        runPending();
        EXPECT_EQ(mainStack->topViewController(), tabRoot);
        EXPECT_EQ(planPages(), pagesBefore + 1);

        shown->logoutToLoginView();
        advance(1.0);
        NewMsgManager::sharedInstance().endTimer();
    }
}

// ---- Every way back to the login screen ----

struct SideslipLoginRoadOut {
    // Used in SCOPED_TRACE, so a failure inside the loop says which way out it belongs to.
    const char* name;
    // Takes the teacher logged in on the container back to the login screen, as a person does.
    std::function<void(SideslipViewController& shown)> take;
    // The saved login's "autoLogin" afterwards: a flow that asks the same person to log in again keeps it.
    const char* autoLoginAfter = "0";
};

TEST_F(SideslipViewControllerLoginTest,
       EveryRoadBackToTheLoginScreenEndsTheAccountAndTheNextLoginStartsClean) {
    // The side menu and the 我的 tab are left by the user's own choice, and the next two by a notice
    // from the server side; all four switch autoLogin off. The last two ask the same person to log
    // in again and leave it at 1.
    const SideslipLoginRoadOut roads[] = {
        {"the side menu's 帐号切换",
         [this](SideslipViewController& shown) {
             // The click only raises the question; the logout happens when 确定 is tapped.
             shown.logoutBtnClicked();
             ASSERT_TRUE(driver.tapText("确定"));
         }},
        {"the 我的 tab's 帐号切换",
         [this](SideslipViewController& shown) { switchAccountOnTheMyTab(shown); }},
        {"an expired session",
         [this](SideslipViewController&) {
             os::NotificationCenter::defaultCenter().post("TOKEN_OUTDATE");
             ASSERT_TRUE(driver.tapText("好"));
         }},
        {"the account used on another device",
         [this](SideslipViewController&) {
             os::NotificationCenter::defaultCenter().post("KEY_RELOGIN_ACCOUNT_USED");
             ASSERT_TRUE(driver.tapText("好"));
         }},
        {"the self-service opening's 好的，重新登录",
         [this](SideslipViewController&) {
             answerOnGateway("openEducation", {{"result", 1}});
             // The opening is pushed over the container on the root stack, so its way out has to
             // go past both to reach the login screen.
             const auto opening = ui::make<ParentOrderViewController>();
             root->pushViewController(opening, false);
             runPending();
             // The relation the opening's earlier page chose.
             RegisterModel::shared().setInfoId("105");
             ASSERT_TRUE(driver.type(opening->nameView()->textField(), "小明"));
             ASSERT_TRUE(driver.tapText("开通Lumesca"));
             ASSERT_TRUE(waitUntil([this] { return driver.findByText("好的，重新登录") != nullptr; }));
             ASSERT_TRUE(driver.tapText("好的，重新登录"));
         },
         "1"},
        {"PoPToLogin",
         [](SideslipViewController&) { os::NotificationCenter::defaultCenter().post("PoPToLogin"); }, "1"},
    };
    int session = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        answerLogin(kSideslipLoginTeacher, "tok-t" + std::to_string(++session));
        // The first round comes in through the fixture's logIn. From the second on, the login
        // screen is already standing there and is filled in by hand.
        auto shown = session == 1 ? logIn() : logInOnTheLoginScreen("13800000001", "secret-pw1");
        ASSERT_TRUE(shown);
        // The timer must be seen running first, or finding it stopped later would prove nothing.
        ASSERT_TRUE(waitUntil([] { return NewMsgManager::sharedInstance().isTimerRunning(); }));
        // Taken while the teacher is logged in, this keeps referring to her session and can be
        // asked later whether that session still counts.
        const AccountScope teachers = AccountScope::current();
        const int chatLogouts = chat->logouts;

        // The road contains ASSERTs that return only from its lambda; this wrapper ends the test
        // as well when one of them fails.
        ASSERT_NO_FATAL_FAILURE(road.take(*shown));
        advance(1.0);
        EXPECT_EQ(root->topViewController(), loginScreen);
        EXPECT_FALSE(teachers.isCurrent()) << "the teacher's scope has ended";
        EXPECT_FALSE(NewMsgManager::sharedInstance().isTimerRunning());
        EXPECT_EQ(chat->logouts, chatLogouts + 1);
        EXPECT_EQ(loginScreen->passwordView()->text(), "") << "the teacher's password is gone from the form";
        EXPECT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist()->value("autoLogin", ""),
                  road.autoLoginAfter);
        // The test gives up its own hold on the teacher's container, so it does not keep it alive
        // into the parent's session.
        shown.reset();

        // A parent whose plan waits for her order logs in next; her class list does not come.
        answerLogin(kSideslipLoginParent, "tok-p" + std::to_string(session), "6001", "李家长");
        // Set after answerLogin, so that this is the reply in force. With parent_statu 5 the login
        // leads to the order notice looked for below.
        answerOnGateway("verifyAccount", {{"result", "1"},
                                          {"teacher_statu", "1"},
                                          {"parent_statu", "5"},
                                          {"user_role", "3"},
                                          {"user_type", "3"}});
        // Without a class list of her own, the parent gives the poll nothing to ask about, so a
        // poll could only be for classes left from the teacher.
        servers.gateway.onCommand("grouplistnew",
                                  [](const ServerCall&) { return ServerReply::httpError(500); });
        const auto polls = gatewayCalls("getNewNotice");
        shown = logInOnTheLoginScreen("13900000002", "parent-pw2");
        ASSERT_TRUE(shown);
        EXPECT_TRUE(driver.findByText("现在订购"))
            << "the container got the parent's login and its plan notice";
        // One second past the interval is enough for a timer still running from the teacher's
        // session to fire.
        advance(NewMsgManager::kPollInterval + 1);
        EXPECT_EQ(gatewayCalls("getNewNotice"), polls)
            << "nothing polls the teacher's classes for the parent";

        // The notice is closed by its own button where it offers one, so that the logout below
        // starts from the bare container.
        if (driver.findByText("暂不")) {
            ASSERT_TRUE(driver.tapText("暂不"));
        }
        // The parent leaves too, so the next road starts from the login screen again.
        shown->logoutToLoginView();
        advance(1.0);
        ASSERT_EQ(root->topViewController(), loginScreen);
    }
}

// ---- What the account opened on the window goes with it ----

struct SideslipLoginOpened {
    // Joined with the road's name in the trace, and compared with "nothing" to recognise the case
    // where nothing is opened.
    const char* name;
    // Opens something of the account over the container, as a person or the account's work does.
    std::function<void(SideslipViewController& shown)> open;
};

// takenOverAnything decides how often a road runs: a road with it set is tried over each opened
// item, one without it only over the bare container.
struct SideslipLoginRoadKeeping {
    const char* name;
    std::function<void(SideslipViewController& shown)> take;
    // The saved login's "autoLogin" afterwards: off where the person left or the server ended the session,
    // as it was where a flow asks the same person to log in again.
    const char* autoLoginAfter;
    // Taken by the app whatever is open, not by the person's tap on the container.
    bool takenOverAnything;
};

TEST_F(SideslipViewControllerLoginTest,
       AfterEachRoadOutOnlyTheLoginScreenShowsAndTheSavedLoginIsAsItsRoadKeepsIt) {
    // The items cover different places: a controller presented on the root, an alert, and a
    // picture laid over the whole window. Popping the navigation stack alone would not remove
    // them.
    const SideslipLoginOpened opened[] = {
        {"nothing", [](SideslipViewController&) {}},
        {"the avatar picker",
         [this](SideslipViewController& shown) {
             ui::Button avatarButton;
             shown.changeImageBtnActionSideslipViewDelegate(avatarButton);
             ASSERT_TRUE(driver.answerAlert("相册"));
             runPending();
             ASSERT_TRUE(root->presentedViewController());
         }},
        {"the 帐号切换 question", [](SideslipViewController& shown) { shown.logoutBtnClicked(); }},
        {"a chat picture opened full-window",
         [](SideslipViewController&) {
             // The picture belongs to no chat screen; expandImage is enough to bring it up over
             // the window.
             const auto picture = ui::make<ReceivedImageview>(ui::Rect{0, 0, 80, 80});
             picture->setImage(ui::Image::withBitmap(std::make_shared<img::Bitmap>(8, 8)));
             picture->expandImage();
         }},
    };
    const SideslipLoginRoadKeeping roads[] = {
        {"the side menu's 帐号切换",
         [this](SideslipViewController& shown) {
             shown.logoutBtnClicked();
             ASSERT_TRUE(driver.tapText("确定"));
         },
         "0", false},
        {"the 我的 tab's 帐号切换", [this](SideslipViewController& shown) { switchAccountOnTheMyTab(shown); },
         "0", false},
        {"an expired session",
         [this](SideslipViewController&) {
             os::NotificationCenter::defaultCenter().post("TOKEN_OUTDATE");
             ASSERT_TRUE(driver.tapText("好")) << driver.dump();
         },
         "0", true},
        {"the account used on another device",
         [this](SideslipViewController&) {
             os::NotificationCenter::defaultCenter().post("KEY_RELOGIN_ACCOUNT_USED");
             ASSERT_TRUE(driver.tapText("好")) << driver.dump();
         },
         "0", true},
        {"PoPToLogin",
         [](SideslipViewController&) { os::NotificationCenter::defaultCenter().post("PoPToLogin"); }, "1",
         true},
    };
    // Lives outside both loops because only the very first session goes through logIn.
    bool loggedInBefore = false;
    for (const auto& road : roads) {
        for (const auto& open : opened) {
            // Two roads need the container within reach of a finger, so they run once each, and
            // the other three run over all four items: 14 sessions in total. string_view compares
            // the text, where == on the two char pointers would compare addresses.
            if (!road.takenOverAnything && std::string_view(open.name) != "nothing") {
                continue;
            }
            SCOPED_TRACE(std::string(road.name) + " over " + open.name);
            answerLogin(kSideslipLoginTeacher);
            // exchange hands back the old value and stores true, so the first pass gets false and
            // takes logIn, and the later passes use the standing login screen.
            const auto shown = std::exchange(loggedInBefore, true)
                                   ? logInOnTheLoginScreen("13800000001", "secret-pw1")
                                   : logIn();
            ASSERT_TRUE(shown);
            // Each login must have set autoLogin to 1 again, or a 0 left by the previous road
            // could pass for the result of this one.
            ASSERT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist()->value("autoLogin", ""), "1");
            ASSERT_NO_FATAL_FAILURE(open.open(*shown));
            ASSERT_NO_FATAL_FAILURE(road.take(*shown));
            advance(1.0);

            EXPECT_EQ(root->topViewController(), loginScreen);
            EXPECT_FALSE(root->presentedViewController());
            // The window may hold the root's view and nothing else. The loop below then looks one
            // level deeper, where a leftover view could lie beside the login screen.
            EXPECT_EQ(driver.window()->subviews(), std::vector<std::shared_ptr<ui::View>>{root->view()})
                << "nothing of the account lies over the login screen\n"
                << driver.dump();
            for (const auto& laid : root->view()->subviews()) {
                EXPECT_TRUE(laid == loginScreen->view() || laid == root->navigationBar()) << driver.dump();
            }
            // The question of the side menu must not outlive the account it was asked about, even
            // when another road ended the session.
            EXPECT_FALSE(driver.findByText("确认要切换帐号吗？"));
            EXPECT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist()->value("autoLogin", ""),
                      road.autoLoginAfter);
        }
    }
}

// ---- One phone, a teacher's session and then a parent's ----

// Every value of the standard user defaults, as the file holds them; keys named by `ownerId` (the per-user
// ones) are the owner's own and left out.
std::vector<std::pair<std::string, std::string>> sideslipLoginDefaultsNotNamedBy(const std::string& ownerId) {
    const auto defaults = os::UserDefaults::standard();
    // The check reads the file and not the values in memory, so changes still waiting to be
    // written have to be written first.
    defaults->synchronize();
    std::vector<std::pair<std::string, std::string>> values;
    // Defaults without a file end up as nullopt, just like a file that cannot be read.
    const auto list = defaults->file() ? os::PropertyList::readFile(*defaults->file()) : std::nullopt;
    if (!list || !list->is_object()) {
        // The caller only loops over the result, so an empty list would pass without a single
        // check; the failure recorded here prevents that.
        ADD_FAILURE() << "the standard defaults cannot be read";
        return values;
    }
    for (const auto& [key, value] : list->items()) {
        // The comparison is by prefix: for the owner 5001 a key that begins with 5001 is skipped,
        // while one that merely contains it later is kept.
        if (!key.starts_with(ownerId)) {
            // dump turns a nested value into one text, so a substring search reaches inside lists
            // and objects. It leaves Chinese characters as they are, so a name can be found too.
            values.emplace_back(key, value.dump());
        }
    }
    return values;
}

TEST_F(SideslipViewControllerLoginTest, NothingOfTheTeachersSessionIsReadableInTheParentsAfterASwitch) {
    // Set up ahead of the first request and used at the end to wait until no reply is still
    // outstanding.
    ReplyFence fence;
    // The teacher: a plan for the class network, a hidden class chat, a new avatar, a call to a parent, and a
    // confirmation of the plan whose answer is still on its way when the teacher leaves.
    answerLogin(kSideslipLoginTeacher, "tok-5001", "5001", "王老师");
    // has_shortdn switches the class network on for the teacher, which is asserted after the login
    // through KEY_ISOPEN_LATTICE.
    answerOnGateway("grouplistnew",
                    {{"result", "1"},
                     {"has_shortdn", "1"},
                     {"list", nlohmann::json::array({{{"classid", 31},
                                                      {"name", "一年级1班"},
                                                      {"role", "1"},
                                                      {"memberlist", nlohmann::json::array()}}})}});
    // Naming class 31 here hides its chat and fills arrHideGroup, one of the things the parent
    // must not inherit.
    answerOnGateway("getClassStatus",
                    {{"result", "1"}, {"list", nlohmann::json::array({{{"class_id", "31"}}})}});
    answerOnGateway("findUserMassge",
                    {{"result", "1"}, {"data", {{"name", "王老师"}, {"brith", "1990-01-02"}}}});
    answerOnGateway("updateUserInfo",
                    {{"result", "1"}, {"data", "https://files.test/teacher-face.png"}, {"msg", "保存成功"}});
    const auto confirmation = std::make_shared<ReplyGate>();
    servers.classSpace.onCommand("suredredge", [confirmation](const ServerCall&) {
        auto reply = ServerReply::encrypted({{"result", 1}});
        // The server receives the confirmation at once but holds the answer until the parent is
        // logged in.
        reply.gate = confirmation;
        return reply;
    });

    auto shown = logIn();
    ASSERT_TRUE(shown);
    // The teacher's state has to exist before its absence in the parent's session can mean
    // anything, so the hidden group and the plan are checked first.
    ASSERT_TRUE(waitUntil([] { return !MainDataModel::sharedInstance().arrHideGroup().empty(); }));
    ASSERT_EQ(os::UserDefaults::standard()->stringForKey("KEY_ISOPEN_LATTICE"), "1");

    ui::Button avatarButton;
    shown->changeImageBtnActionSideslipViewDelegate(avatarButton);
    ASSERT_TRUE(driver.answerAlert("相册"));
    runPending();
    const auto picker =
        std::dynamic_pointer_cast<sdk::ImagePickerController>(root->presentedViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->pick(ui::Image::withBitmap(std::make_shared<img::Bitmap>(60, 60))));
    advance(1.0);
    // The new avatar's address must really be stored before the switch, because it is among the
    // values searched for at the end.
    ASSERT_TRUE(waitUntil([] {
        return os::UserDefaults::standard()
            ->stringForKey(SideslipViewController::kHeadImageUrlKey)
            .has_value();
    }));

    ADTIMContacter parentOfAPupil;
    parentOfAPupil.m_strId = "1034_9";
    parentOfAPupil.m_strType = "1";
    // Stores the called parent's id and number, both of which are also searched for later.
    ContactCall::storeCallKeys(parentOfAPupil, "13700000009");

    auto offer = ui::make<LatticeContentInfoViewController>();
    root->pushViewController(offer, false);
    runPending();
    ASSERT_TRUE(driver.tapText("确定"));
    // Waiting for the request makes sure the confirmation is under way before the page is left;
    // its answer is still held at the gate.
    ASSERT_TRUE(waitUntil([&] { return servers.classSpace.lastCall("suredredge").has_value(); }));
    root->popToViewController(shown, false);
    runPending();

    // "帐号切换" from the side menu.
    shown->logoutBtnClicked();
    ASSERT_TRUE(driver.tapText("确定"));
    advance(1.0);
    ASSERT_EQ(root->topViewController(), loginScreen);
    // The test's reference goes as well, so the old container is not kept alive by the test.
    shown.reset();

    // The parent, whose own class list does not come.
    answerLogin(kSideslipLoginParent, "tok-6001", "6001", "李家长");
    servers.gateway.onCommand("grouplistnew", [](const ServerCall&) { return ServerReply::httpError(500); });
    // Both of the parent's lists fail, so nothing of hers overwrites an old value, and a hidden
    // group or plan seen later could only be the teacher's.
    servers.gateway.onCommand("getClassStatus",
                              [](const ServerCall&) { return ServerReply::httpError(500); });
    const auto planPages =
        made("LatticeContentTipViewController").size() + made("LatticeContentInfoViewController").size();
    EXPECT_EQ(loginScreen->passwordView()->text(), "") << "the teacher's password is gone from the form";
    ASSERT_TRUE(logInOnTheLoginScreen("13900000002", "parent-pw2"));
    // The teacher's answer arrives only now, in the parent's session, where it must neither switch
    // on a plan nor open a page.
    confirmation->open();
    // The checks below expect things to be absent, so they wait until every reply has come; a late
    // one could otherwise change the state after they passed.
    ASSERT_TRUE(fence.waitForEveryReply());

    // In order: the teacher's user id, token, phone number, name, password digest and avatar file
    // name, then the id and number of the parent who was called.
    const std::vector<std::string> teachersValues{
        "5001",         "tok-5001", "13800000001", "王老师", SkolvaEncrypt::Skolvamd5("secret-pw1"),
        "teacher-face", "1034_9",   "13700000009"};
    // Keys that begin with the teacher's id are her own and may stay. The remaining ones are
    // shared by all accounts, and no value there may contain any of these texts.
    for (const auto& [key, value] : sideslipLoginDefaultsNotNamedBy("5001")) {
        for (const auto& teachers : teachersValues) {
            EXPECT_EQ(value.find(teachers), std::string::npos) << key << " holds the teacher's " << teachers;
        }
    }
    EXPECT_FALSE(LoginUserUtil::LatticeStatus()) << "the parent's plan state is not known";
    // The class network row depends on the plan, so it must not show for a parent whose plan state
    // is unknown.
    EXPECT_FALSE(SideslipView::hasClassNetworkRow());
    EXPECT_EQ(
        made("LatticeContentTipViewController").size() + made("LatticeContentInfoViewController").size(),
        planPages)
        << "no plan page for the parent";
    // The expected value is an empty list, so the groups must have been emptied and not merely
    // replaced by null.
    EXPECT_EQ(MainDataModel::sharedInstance().arrHideGroup(), nlohmann::json::array());
    // This goes beyond the defaults, through the files of the sandbox, and looks for the password
    // as it was typed; its digest is covered by the search above.
    const auto findings = walkSandboxForSecrets(os::Sandbox::home(),
                                                SecretWalk{{{"the teacher's password", "secret-pw1"}}, {}});
    EXPECT_TRUE(findings.empty()) << describeFindings(findings);
}

}  // namespace
}  // namespace lumesca::test
