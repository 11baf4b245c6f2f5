/*
 * Walks the self-service opening from the city and school screen through grade and class to the
 * parent's order, against a loopback gateway with canned lists. Each screen leaves its choices in
 * the shared RegisterModel, and the final openEducation request shows which account is billed and
 * which ids were chosen. The walking helpers build on each other: a city screen must be up, with
 * its first school list answered, before the later steps can run. Other tests cover broken
 * connections, late or empty lists, the drawn colours, and what an earlier flow may leave behind.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AccountGatewayFixture.h"
#include "account/JoinClassNewViewController.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/NewOrderViewController.h"
#include "account/ParentOrderViewController.h"
#include "account/RegisterModel.h"
#include "account/RegisterNewController.h"
#include "contacts/ServicePlanGateView.h"
#include "platform/img/Bitmap.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "screens/BaseViewController.h"
#include "support/ReplyFence.h"
#include "support/RequestFaults.h"
#include "support/UiDriver.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {
namespace {

using nlohmann::json;

constexpr const char* kLoginAccount = "13900000009";
constexpr const char* kRegisteredAccount = "13800000001";

// Numbers start at 1, so relations(3) gives the ids 101 to 103 with the names 关系1 to 关系3. An id in
// a request therefore tells which row was chosen.
json relations(int count) {
    json list = json::array();
    for (int index = 1; index <= count; ++index) {
        list.push_back({{"id", 100 + index}, {"name", "关系" + std::to_string(index)}});
    }
    return list;
}

// The darkest pixel `view` adds to a picture of `window`: the core of its characters' strokes, which shows
// the colour they are drawn in.
img::Pixel darkestInkOf(ui::View& view, ui::View& window) {
    ui::GlyphCache glyphs;
    // Both pictures are drawn with the same arguments, so a pixel that differs between them can be
    // put down to the view. Whatever lies behind or beside it is the same in both and drops out.
    const img::Bitmap shown = ui::render(window, 2, glyphs);
    view.setHidden(true);
    const img::Bitmap bare = ui::render(window, 2, glyphs);
    view.setHidden(false);
    // White is the starting point and also the result when the view adds nothing darker, so an
    // undrawn text fails a colour check instead of passing it.
    img::Pixel darkest{255, 255, 255, 255};
    // The sum of the three channels, from 0 for black to 765 for white; alpha plays no part.
    const auto lightness = [](img::Pixel pixel) { return pixel.r + pixel.g + pixel.b; };
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.at(x, y) != bare.at(x, y) && lightness(shown.at(x, y)) < lightness(darkest)) {
                darkest = shown.at(x, y);
            }
        }
    }
    return darkest;
}

// Holds the navigation stack, its driver and the steps shared by the tests. A test that needs
// another answer from the gateway replaces the one set here before the screen that asks for it
// comes up.
class SelfServiceOpeningTest : public test::AccountGatewayFixture {
  protected:
    void SetUp() override {
        AccountGatewayFixture::SetUp();
        // Gives the flow a login account to fall back on, different from kRegisteredAccount, so
        // the phone number in a request shows which of the two was billed.
        logInAs(kLoginAccount);
        answerOnGateway(
            "getCorvathCity",
            {{"result", "1"},
             {"list",
              {{{"city_id", "c1"}, {"city_name", "南京"}}, {{"city_id", "c2"}, {"city_name", "苏州"}}}}});
        answerOnGateway("getSchoolList", {{"result", "1"},
                                          {"list",
                                           {{{"school_id", "s1"}, {"school_name", "实验小学"}},
                                            {{"school_id", "s2"}, {"school_name", "育才小学"}}}}});
        // The second grade has no classes on purpose: choosing it shows what becomes of a class
        // chosen earlier.
        answerOnGateway(
            "queryGradeAndClass",
            {{"result", "1"},
             {"gradeList",
              {{{"grade", "g1"},
                {"name", "一年级"},
                {"classList", {{{"id", "k1"}, {"name", "一班"}}, {{"id", "k2"}, {"name", "二班"}}}}},
               {{"grade", "g2"}, {"name", "二年级"}, {"classList", json::array()}}}}});
        // Six relations, so that a fifth exists for the order screen to preselect.
        answerOnGateway("getItemInfoList", {{"result", "1"}, {"list", relations(6)}});
        answerOnGateway("openEducation", {{"result", 1}, {"desc", "ok"}});
    }

    // Opens the city screen as the openers do and waits for its first school request.
    void openCityScreen() {
        const auto screen =
            ui::ClassRegistry::shared().create<NewOrderViewController>("NewOrderViewController");
        ASSERT_TRUE(screen);
        navigation->pushViewController(screen, false);
        awaitCityScreen();
    }

    // Waits for the city screen on top of the stack and for the answer to its first school request.
    void awaitCityScreen() {
        cityScreen = waitForTop<NewOrderViewController>();
        ASSERT_TRUE(cityScreen);
        ASSERT_TRUE(waitForGatewayCalls("getSchoolList", 1));
        // A single space in the red tip label is the sign that the school list has been taken in.
        // The call count alone shows that the request arrived, not that its answer was handled.
        // The label may not exist yet, so it is checked first.
        ASSERT_TRUE(
            waitUntil([&] { return cityScreen->redTipLabel() && cityScreen->redTipLabel()->text() == " "; }));
    }

    template <class Screen>
    std::shared_ptr<Screen> waitForTop() {
        // Stays null when no screen of this kind comes to the top in time. The wait's own result
        // is dropped, so callers have to check the pointer.
        std::shared_ptr<Screen> top;
        waitUntil([&] {
            top = std::dynamic_pointer_cast<Screen>(navigation->topViewController());
            return top != nullptr;
        });
        return top;
    }

    // From a new city screen to the order screen with the first school, grade and class.
    std::shared_ptr<ParentOrderViewController> walkToOrderScreen() {
        openCityScreen();
        return walkFromCityScreen();
    }

    std::shared_ptr<ParentOrderViewController> walkFromCityScreen() {
        // An ASSERT in openCityScreen leaves only that function, so the walk can get here without
        // a screen. This function returns a value, where ASSERT cannot be used, hence ADD_FAILURE
        // and a null result.
        if (!cityScreen) {
            ADD_FAILURE() << "no city screen";
            return nullptr;
        }
        EXPECT_TRUE(driver.type(cityScreen->schoolView()->textField(), "实验小学"));
        EXPECT_TRUE(driver.tapText("下一步"));
        const auto gradeScreen = waitForTop<JoinClassNewViewController>();
        if (!gradeScreen) {
            ADD_FAILURE() << "no grade screen";
            return nullptr;
        }
        EXPECT_EQ(gradeScreen->schoolNameLabel()->text(), "南京 实验小学");
        // Goes on with the grade and class the screen shows at first, which are g1 and k1 in the
        // canned answer.
        EXPECT_TRUE(driver.tapText("下一步"));
        return waitForTop<ParentOrderViewController>();
    }

    // On the order screen: types the child's name and orders; waits for the order to reach the server.
    void order(const std::shared_ptr<ParentOrderViewController>& orderScreen) {
        // Takes the result of a walk as it is, so a walk that failed and returned null stops here.
        ASSERT_TRUE(orderScreen);
        ASSERT_TRUE(driver.type(orderScreen->nameView()->textField(), "小明"));
        ASSERT_TRUE(driver.tapText("开通Lumesca"));
        ASSERT_TRUE(waitForGatewayCalls("openEducation", 1));
    }

    std::shared_ptr<ui::ViewController> home = ui::make<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation = ui::make<ui::NavigationController>(home);
    test::UiDriver driver{navigation};
    // Null until a test opens a city screen or waits for one; the walk refuses to start without
    // it.
    std::shared_ptr<NewOrderViewController> cityScreen;
};

TEST_F(SelfServiceOpeningTest, ARequestCutOffOrRefusedIsToldInTheAppsOwnWords) {
    struct Case {
        const char* name;
        const char* command;
        test::LoopbackFault::Kind fault;
        // Brings the screen that sends `command` up, as the user gets there.
        std::function<void()> reach;
    };
    // Does not wait for the lists as openCityScreen does, because in these cases one of those
    // requests is meant to fail.
    const auto pushCityScreen = [this] {
        navigation->pushViewController(
            ui::ClassRegistry::shared().create<NewOrderViewController>("NewOrderViewController"), false);
    };
    // The fault is tied to one command, so the requests before it are still answered. That lets
    // the openEducation case walk through the earlier screens as usual.
    const std::vector<Case> cases = {
        {"the plan order's cities, reset", "getCorvathCity", test::LoopbackFault::Kind::Reset, pushCityScreen},
        {"the plan order's cities, refused", "getCorvathCity", test::LoopbackFault::Kind::Refuse, pushCityScreen},
        {"the plan order's schools, reset", "getSchoolList", test::LoopbackFault::Kind::Reset, pushCityScreen},
        {"the opening itself, reset", "openEducation", test::LoopbackFault::Kind::Reset,
         [this] {
             const auto order = walkToOrderScreen();
             ASSERT_TRUE(order);
             ASSERT_TRUE(driver.type(order->nameView()->textField(), "小明"));
             ASSERT_TRUE(driver.tapText("开通Lumesca"));
         }},
        {"the contacts tab's plan gate, reset", "isOtherNet", test::LoopbackFault::Kind::Reset,
         [this] {
             // A bare BaseViewController is enough to carry the gate; tapping the gate's order
             // label sends isOtherNet.
             const auto contactsTab = ui::make<BaseViewController>();
             navigation->pushViewController(contactsTab, false);
             ASSERT_TRUE(driver.tap(ServicePlanGateView::showOver(contactsTab)->orderLabel()));
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        navigation->popToRootViewController(false);
        // Set before the screen is brought up, since the city screen asks for its cities as soon
        // as it is pushed.
        servers.gateway.setFaults(test::faultOnCommand(test.command, test.fault));
        test.reach();
        ASSERT_TRUE(waitUntil([&] { return driver.findByText("网络异常") != nullptr; })) << driver.dump();
        // The dump covers what is on screen, so the library's own error text must not appear
        // beside the app's message either.
        EXPECT_FALSE(test::showsHttpLibraryText(driver.dump())) << driver.dump();
        servers.gateway.setFaults({});
        // Every case waits for the same words, so the message has to be gone before the next case
        // starts, or that case would pass on the old one.
        advance(3.0);
    }
}

TEST_F(SelfServiceOpeningTest, TheOpeningBillsTheFlowsOwnAccountWithWhatTheScreensShow) {
    auto& model = RegisterModel::shared();
    model.setAccount(kRegisteredAccount);
    model.setModelClass(RegisterModel::SelfServiceOpening);
    // Left by an earlier pass: none of it may reach the server.
    model.setGradeId("old-grade");
    model.setClassId("old-class");
    model.setInfoId("old-relation");

    const auto orderScreen = walkToOrderScreen();
    ASSERT_TRUE(orderScreen);
    // The first city in the list is chosen without a tap, and the first school request carries an
    // empty search text.
    EXPECT_EQ(servers.gateway.lastCall("getSchoolList")->field("city_id"), "c1");
    EXPECT_EQ(servers.gateway.lastCall("getSchoolList")->field("info"), "");
    EXPECT_EQ(servers.gateway.lastCall("getItemInfoList")->field("grade"), "g1");
    // The fifth of the six relations is offered in advance. Nothing here picks another, so the
    // order below carries 100 + 5, that is 105.
    EXPECT_EQ(orderScreen->selectView()->rightButton()->title(ui::ControlState::Normal), "关系5");
    EXPECT_EQ(ui::spokenName(*orderScreen->selectView()->rightButton()), "与孩子的关系")
        << "the row is named for what it chooses, not for what it shows";

    ASSERT_TRUE(driver.type(orderScreen->nameView()->textField(), "小明"));
    ASSERT_TRUE(driver.tapText("开通Lumesca"));
    ASSERT_TRUE(waitForGatewayCalls("openEducation", 1));
    const auto call = servers.gateway.lastCall("openEducation");
    EXPECT_EQ(call->field("phone"), kRegisteredAccount);
    EXPECT_EQ(call->field("city_id"), "c1");
    EXPECT_EQ(call->field("school_id"), "s1");
    EXPECT_EQ(call->field("grade_id"), "g1");
    EXPECT_EQ(call->field("class_id"), "k1");
    EXPECT_EQ(call->field("relationship_id"), "105");
    EXPECT_EQ(call->field("childname"), "小明");

    ASSERT_TRUE(waitUntil([&] { return driver.findByText("开通成功，请关注手机短信提醒") != nullptr; }));
    ASSERT_TRUE(driver.tapText("好的，重新登录"));
    EXPECT_EQ(navigation->topViewController(), home) << "the login screen's stand-in";
    EXPECT_EQ(model.account(), "") << "the flow is over: nothing later may bill its number";
}

TEST_F(SelfServiceOpeningTest, AfterARegistrationTheOpeningsLastButtonReturnsToTheLoginScreen) {
    // Nobody has logged in yet: the way back is the same.
    answerOnGateway("registerNew", {{"result", "1"}});
    // The number 0 leads on to the city screen; the number -1 would open the tip in its place.
    answerOnGateway("isOtherNet", {{"result", "1"}, {"is_other_net", 0}});
    const auto registration = ui::make<RegisterNewController>();
    registration->setPhoneNum(kRegisteredAccount);
    navigation->pushViewController(registration, false);
    registration->codeView()->setText("123456");
    registration->passwordView()->setText("Chosen#Pass1");
    ASSERT_TRUE(driver.tap(registration->registerButton()));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("现在订购") != nullptr; }));
    ASSERT_TRUE(driver.tapText("现在订购"));
    // The app pushes the city screen itself here, so the test waits for it and does not open one.
    // ASSERT_NO_FATAL_FAILURE is needed because a failed ASSERT inside a helper returns from the
    // helper alone and the test would run on.
    ASSERT_NO_FATAL_FAILURE(awaitCityScreen());
    ASSERT_NO_FATAL_FAILURE(order(walkFromCityScreen()));
    EXPECT_EQ(servers.gateway.lastCall("openEducation")->field("phone"), kRegisteredAccount);

    ASSERT_TRUE(waitUntil([&] { return driver.findByText("好的，重新登录") != nullptr; }));
    ASSERT_TRUE(driver.tapText("好的，重新登录"));
    EXPECT_EQ(navigation->topViewController(), home) << "the login screen's stand-in";
    // One screen left means that the registration and all the opening's screens are off the stack,
    // not merely covered by home.
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
}

TEST_F(SelfServiceOpeningTest, EveryPromptOfTheOpeningPagesIsBlackAndTheOrderPagesSchoolIsTheButtonsGreen) {
    const auto expectBlackPrompts = [this](std::initializer_list<std::pair<const char*, LoginTextView*>> rows) {
        for (const auto& [prompt, row] : rows) {
            ASSERT_TRUE(row) << prompt;
            EXPECT_EQ(row->textField()->placeholder(), prompt);
            const img::Pixel ink = darkestInkOf(*row->textField(), *driver.window());
            // Allows anything below 64 in each channel instead of exact black, because thin
            // strokes blend with the background when drawn.
            EXPECT_TRUE(ink.r < 64 && ink.g < 64 && ink.b < 64)
                << prompt << " drawn in (" << int(ink.r) << ", " << int(ink.g) << ", " << int(ink.b) << ")";
        }
    };
    openCityScreen();
    // Checked before anything is typed, since a field shows its placeholder only while it is
    // empty. The same order is kept on the screens that follow.
    expectBlackPrompts({{"选择所在地市", cityScreen->cityView().get()}, {"输入所在学校", cityScreen->schoolView().get()}});

    ASSERT_TRUE(driver.type(cityScreen->schoolView()->textField(), "实验小学"));
    ASSERT_TRUE(driver.tapText("下一步"));
    const auto gradeScreen = waitForTop<JoinClassNewViewController>();
    ASSERT_TRUE(gradeScreen);
    expectBlackPrompts({{"选择年级", gradeScreen->gradeView().get()}, {"选择班级", gradeScreen->classView().get()}});

    ASSERT_TRUE(driver.tapText("下一步"));
    const auto orderScreen = waitForTop<ParentOrderViewController>();
    ASSERT_TRUE(orderScreen);
    expectBlackPrompts({{"请输入您孩子的姓名", orderScreen->nameView().get()},
                        {"请选择您与孩子的关系", orderScreen->selectView().get()}});
    const auto school = driver.findByText("南京 实验小学 一年级 一班");
    ASSERT_TRUE(school) << driver.dump();
    // Unlike the prompts, this is an exact match, (53, 195, 169) and opaque, so at least one pixel
    // of the text has to be covered fully by the colour.
    EXPECT_EQ(darkestInkOf(*school, *driver.window()), (img::Pixel{0x35, 0xC3, 0xA9, 0xFF}))
        << "the green of the button's picture";
}

TEST_F(SelfServiceOpeningTest, WithoutAnAccountOfItsOwnTheFlowBillsTheLoginAccount) {
    // Nothing in this test sets an account in the joining record, so the number must come from the
    // login made in SetUp.
    ASSERT_NO_FATAL_FAILURE(order(walkToOrderScreen()));
    EXPECT_EQ(servers.gateway.lastCall("openEducation")->field("phone"), kLoginAccount);
}

TEST_F(SelfServiceOpeningTest, AShortRelationListPreselectsNothingAndTheOrderAsksForARelation) {
    // Replaces the six relations before the walk, because the order screen asks for the list when
    // it opens. With three there is no fifth to preselect, and the row has no title.
    answerOnGateway("getItemInfoList", {{"result", "1"}, {"list", relations(3)}});
    const auto orderScreen = walkToOrderScreen();
    ASSERT_TRUE(orderScreen);
    EXPECT_EQ(orderScreen->datalist().size(), 3U);
    EXPECT_EQ(orderScreen->selectView()->rightButton()->title(ui::ControlState::Normal), std::nullopt);

    ASSERT_TRUE(driver.type(orderScreen->nameView()->textField(), "小明"));
    ASSERT_TRUE(driver.tapText("开通Lumesca"));
    EXPECT_TRUE(driver.findByText("请选择您与孩子的关系"));

    orderScreen->selectView()->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(driver.tapText("关系3"));
    advance(2.5);
    ASSERT_TRUE(driver.tapText("开通Lumesca"));
    ASSERT_TRUE(waitForGatewayCalls("openEducation", 1));
    // The third row has the id 100 + 3, which proves that the tapped relation was sent and not a
    // preselected one.
    EXPECT_EQ(servers.gateway.lastCall("openEducation")->field("relationship_id"), "103");
}

TEST_F(SelfServiceOpeningTest, TheRelationChooserTicksItsFirstRowUntilThePersonPicksOne) {
    const auto orderScreen = walkToOrderScreen();
    ASSERT_TRUE(orderScreen);
    const auto openChooser = [&] {
        // Sends the button's action directly, then returns the alert now on screen, or null if
        // none opened.
        orderScreen->selectView()->rightButton()->sendActionsForControlEvents(
            ui::ControlEvent::TouchUpInside);
        return driver.find<CommonAlertView>();
    };
    // The row offers the usual fifth relation, but the chooser's tick has not moved to it.
    const auto first = openChooser();
    ASSERT_TRUE(first);
    EXPECT_EQ(orderScreen->selectView()->rightButton()->title(ui::ControlState::Normal), "关系5");
    EXPECT_EQ(first->selectedIndex(), 0);

    ASSERT_TRUE(driver.tapText("关系3"));
    // Waits for the first alert to go, otherwise the second search could find it again and read
    // its old tick.
    ASSERT_TRUE(waitUntil([&] { return driver.find<CommonAlertView>() == nullptr; }));
    const auto second = openChooser();
    ASSERT_TRUE(second);
    // Indexes start at 0, so 关系3, the third row, is index 2.
    EXPECT_EQ(second->selectedIndex(), 2);
}

TEST_F(SelfServiceOpeningTest, AGradeWithoutClassesSendsNoStaleClass) {
    RegisterModel::shared().setClassId("old-class");
    openCityScreen();
    ASSERT_TRUE(driver.type(cityScreen->schoolView()->textField(), "实验小学"));
    ASSERT_TRUE(driver.tapText("下一步"));
    const auto gradeScreen = waitForTop<JoinClassNewViewController>();
    ASSERT_TRUE(gradeScreen);

    gradeScreen->gradeView()->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(driver.tapText("二年级"));
    // No title is left because 二年级 has an empty class list; the 一班 of the grade shown first must
    // not stay in the row.
    EXPECT_EQ(gradeScreen->classView()->rightButton()->title(ui::ControlState::Normal), std::nullopt);
    gradeScreen->classView()->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(driver.findByText("没有班级"));
    EXPECT_EQ(RegisterModel::shared().gradeId(), "g2");
    // Empty rules out both leftovers: "old-class", set before the flow, and k1, the first class of
    // the first grade.
    EXPECT_EQ(RegisterModel::shared().classId(), "");
}

TEST_F(SelfServiceOpeningTest, SchoolNamesMustMatchAndTheChooserOpensOnlyAfterASearch) {
    openCityScreen();
    // The first school list has already been answered by now, yet the chooser must stay closed
    // until the person asks for it.
    EXPECT_FALSE(driver.findByText("选择学校"));

    ASSERT_TRUE(driver.tapText("下一步"));
    EXPECT_TRUE(driver.findByText("没有输入学校，请输入学校"));
    advance(2.5);
    ASSERT_TRUE(driver.type(cityScreen->schoolView()->textField(), "不存在的学校"));
    ASSERT_TRUE(driver.tapText("下一步"));
    EXPECT_TRUE(driver.findByText("找不到您输入的学校名称，请点击查询按钮查询正确的学校名称"));
    advance(2.5);

    // The typed text goes out as the search text. The canned answer is the same two schools
    // whatever is searched, so 育才小学 can be picked although the typed name matches neither.
    cityScreen->schoolView()->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("选择学校") != nullptr; }));
    EXPECT_EQ(servers.gateway.lastCall("getSchoolList")->field("info"), "不存在的学校");
    ASSERT_TRUE(driver.tapText("育才小学"));
    EXPECT_EQ(cityScreen->schoolView()->text(), "育才小学");
    EXPECT_EQ(cityScreen->schoolSelectID(), "s2");
}

// Both cities have a "第一中学": a school list is only ever the chosen city's, however late it lands.
TEST_F(SelfServiceOpeningTest, ASchoolListAskedForAnotherCityNeverChoosesTheSchoolSent) {
    struct Case {
        const char* name;
        bool searchedInTheNewCity;  // the person searched again after choosing 苏州
    };
    const std::vector<Case> cases = {{"searched again in 苏州", true}, {"苏州 chosen, no search yet", false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        navigation->popToRootViewController(false);
        RegisterModel::shared().clearChoices();
        test::ReplyFence replies;
        // Shared between the handler, which attaches it to a reply, and the test, which opens it
        // later.
        const auto nanjingLate = std::make_shared<test::ReplyGate>();
        servers.gateway.onCommand("getSchoolList", [nanjingLate](const test::ServerCall& call) {
            // Both cities answer with the same school name, so only the id, s-nanjing or s-suzhou,
            // tells whose list a choice came from.
            const bool nanjing = call.field("city_id") == "c1";
            auto reply = test::ServerReply::encrypted(
                {{"result", "1"},
                 {"list",
                  {{{"school_id", nanjing ? "s-nanjing" : "s-suzhou"}, {"school_name", "第一中学"}}}}});
            // Holds back the search for 第一 in 南京 and nothing else. The first request, with its
            // empty search text, must be answered at once, or openCityScreen would not get past
            // its wait.
            if (nanjing && call.field("info") == "第一") {
                reply.gate = nanjingLate;
            }
            return reply;
        });
        // The gateway keeps counting across both cases, so the second has to compare with the
        // number reached before it began.
        const std::size_t gradesAskedBefore = gatewayCalls("queryGradeAndClass");
        openCityScreen();

        ASSERT_TRUE(driver.type(cityScreen->schoolView()->textField(), "第一"));
        ASSERT_TRUE(driver.tap(cityScreen->schoolView()->rightButton()));
        // The search must have reached the server with 南京 as its city before the city changes;
        // otherwise there would be no late reply to test.
        ASSERT_TRUE(waitUntil([&] {
            const auto last = servers.gateway.lastCall("getSchoolList");
            return last && last->field("info") == "第一";
        }));
        ASSERT_TRUE(driver.tap(cityScreen->cityView()->rightButton()));
        ASSERT_TRUE(driver.tapText("苏州"));
        // This search carries c2 as its city, so its reply is not held and the chooser can open
        // while the reply for 南京 is still waiting.
        if (test.searchedInTheNewCity) {
            ASSERT_TRUE(driver.tap(cityScreen->schoolView()->rightButton()));
            ASSERT_TRUE(waitUntil([&] { return driver.findByText("选择学校") != nullptr; }));
            ASSERT_TRUE(driver.tapText("第一中学"));
        }
        // Let go only after 苏州 is chosen and, in the first case, after its school has been picked,
        // which is the moment a late list could do harm.
        nanjingLate->open();
        // The check that no chooser opened means something only once the late reply has been
        // handled; before that it would pass whatever the screen does.
        ASSERT_TRUE(replies.waitForEveryReply());
        EXPECT_FALSE(driver.findByText("选择学校")) << "南京's schools offered while 苏州 is chosen";
        if (!test.searchedInTheNewCity) {
            ASSERT_TRUE(driver.type(cityScreen->schoolView()->textField(), "中学"));
        }

        cityScreen->nextBtnClick(*cityScreen->schoolView()->rightButton());
        if (test.searchedInTheNewCity) {
            ASSERT_TRUE(waitForGatewayCalls("queryGradeAndClass", gradesAskedBefore + 1));
            EXPECT_EQ(servers.gateway.lastCall("queryGradeAndClass")->field("school_id"), "s-suzhou");
            ASSERT_TRUE(waitUntil([&] { return RegisterModel::shared().schoolId() == "s-suzhou"; }));
        } else {
            // The only list there is belongs to 南京: the person is sent to search in 苏州.
            EXPECT_TRUE(driver.findByText("找不到您输入的学校名称，请点击查询按钮查询正确的学校名称"));
            // Waits for outstanding replies before counting, so the unchanged number is read after
            // the screen has settled.
            ASSERT_TRUE(replies.waitForEveryReply());
            EXPECT_EQ(gatewayCalls("queryGradeAndClass"), gradesAskedBefore);
        }
        EXPECT_EQ(RegisterModel::shared().cityId(), "c2");
        advance(3.0);
    }
}

TEST_F(SelfServiceOpeningTest, AnEmptyCityListSendsNoSchoolSearchWithoutACity) {
    answerOnGateway("getCorvathCity", {{"result", "0"}, {"desc", "no cities"}});
    // openCityScreen would not do here: it waits for a school request, and without a city none is
    // sent.
    cityScreen = ui::ClassRegistry::shared().create<NewOrderViewController>("NewOrderViewController");
    navigation->pushViewController(cityScreen, false);
    ASSERT_TRUE(waitUntil([&] { return cityScreen->schoolView() != nullptr; }));
    EXPECT_EQ(cityScreen->citySelectID(), "");

    cityScreen->schoolView()->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The second city request is the search button's doing: with no city to search in, it asks for
    // the cities again. Seeing it arrive also shows that the tap was handled before the zero below
    // is checked.
    ASSERT_TRUE(waitForGatewayCalls("getCorvathCity", 2));
    EXPECT_EQ(gatewayCalls("getSchoolList"), 0U);
}

TEST_F(SelfServiceOpeningTest, TheCityRowWithoutCitiesAsksForThemAgainInsteadOfAnEmptyChooser) {
    answerOnGateway("getCorvathCity", {{"result", "0"}, {"desc", "no cities"}});
    cityScreen = ui::ClassRegistry::shared().create<NewOrderViewController>("NewOrderViewController");
    navigation->pushViewController(cityScreen, false);
    ASSERT_TRUE(waitUntil([&] { return cityScreen->cityView() != nullptr; }));

    // The first request was answered without cities; from here on the same command brings two, so
    // the tap below can repair the screen.
    answerOnGateway(
        "getCorvathCity",
        {{"result", "1"},
         {"list", {{{"city_id", "c1"}, {"city_name", "南京"}}, {{"city_id", "c2"}, {"city_name", "苏州"}}}}});
    ASSERT_TRUE(driver.tap(cityScreen->cityView()->rightButton()));
    EXPECT_FALSE(driver.findByText("选择地市")) << "a list alert without rows could never be closed";
    ASSERT_TRUE(waitForGatewayCalls("getCorvathCity", 2));
    // Once the cities arrive, the first is chosen and its schools are requested as on a normal
    // opening, with no further tap.
    ASSERT_TRUE(waitForGatewayCalls("getSchoolList", 1));
    EXPECT_EQ(servers.gateway.lastCall("getSchoolList")->field("city_id"), "c1");
    ASSERT_TRUE(waitUntil([&] { return cityScreen->redTipLabel()->text() == " "; }));
    EXPECT_EQ(cityScreen->cityView()->rightButton()->title(ui::ControlState::Normal), "南京");

    // The same button now opens the chooser, because there are cities to list.
    ASSERT_TRUE(driver.tap(cityScreen->cityView()->rightButton()));
    ASSERT_TRUE(driver.findByText("选择地市"));
    ASSERT_TRUE(driver.tapText("苏州"));
    EXPECT_EQ(cityScreen->citySelectID(), "c2");
    EXPECT_EQ(RegisterModel::shared().cityId(), "c2");
    EXPECT_EQ(cityScreen->cityView()->rightButton()->title(ui::ControlState::Normal), "苏州");
}

TEST_F(SelfServiceOpeningTest, OpeningTheCityScreenClearsOnlyTheEarlierChoices) {
    auto& model = RegisterModel::shared();
    model.setAccount(kRegisteredAccount);
    model.setPassword("digest");
    model.setModelClass(RegisterModel::SelfServiceOpening);
    model.setSchoolId("old-school");
    model.setInfoId("old-relation");
    openCityScreen();
    EXPECT_EQ(model.account(), kRegisteredAccount);
    EXPECT_EQ(model.password(), "digest");
    EXPECT_EQ(model.modelClass(), RegisterModel::SelfServiceOpening);
    EXPECT_EQ(model.schoolId(), "");
    EXPECT_EQ(model.infoId(), "");
    // Not empty like the other choices: the clearing comes first, and then the arriving city list
    // puts its first city into the record.
    EXPECT_EQ(model.cityId(), "c1");
}

// The contacts tab's opener sets nothing in the joining record: what an earlier flow of the run left there
// must not be billed once another account has logged in.
class OpeningAfterAnEarlierFlowTest : public SelfServiceOpeningTest,
                                      public ::testing::WithParamInterface<test::EarlierFlow> {};

TEST_P(OpeningAfterAnEarlierFlowTest, TheContactsTabsOpeningBillsTheAccountLoggedInSince) {
    // Differs from both the earlier flow's number and the login of SetUp, so billing either of
    // those would show in the request.
    constexpr const char* kSwitchedAccount = "13600000006";
    answerOnGateway("isOtherNet", {{"result", "1"}, {"is_other_net", 0}});
    ASSERT_NO_FATAL_FAILURE(runEarlierFlow(GetParam(), *navigation, driver, kRegisteredAccount));
    // Must come after the earlier flow, since the case is about what that flow left in the record
    // when another account logs in.
    ASSERT_NO_FATAL_FAILURE(logInThroughTheServer(kSwitchedAccount, "2002"));

    const auto contactsTab = ui::make<BaseViewController>();
    navigation->pushViewController(contactsTab, false);
    const auto gate = ServicePlanGateView::showOver(contactsTab);
    ASSERT_TRUE(driver.tap(gate->orderLabel()));
    ASSERT_NO_FATAL_FAILURE(awaitCityScreen());
    ASSERT_NO_FATAL_FAILURE(order(walkFromCityScreen()));
    EXPECT_EQ(servers.gateway.lastCall("isOtherNet")->field("phone"), kSwitchedAccount);
    // From this line on, `order` is the recorded call and hides the helper method of the same name
    // used just above.
    const auto order = servers.gateway.lastCall("openEducation");
    EXPECT_EQ(order->field("phone"), kSwitchedAccount);
    // The token belongs to the user id 2002 given at the second login, so the order goes out under
    // the same account that it bills.
    EXPECT_EQ(order->token(), "token-2002");
}

// Runs the test once for each of the two flows, since both put an account of their own into the
// joining record.
INSTANTIATE_TEST_SUITE_P(EarlierFlows, OpeningAfterAnEarlierFlowTest,
                         ::testing::Values(test::EarlierFlow::Registration,
                                           test::EarlierFlow::PasswordRecovery));

}  // namespace
}  // namespace lumesca
