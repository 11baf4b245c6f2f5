/*
 * Walks the class joining flow against a scripted gateway, from the join choice through a class
 * code or a school search to the role, the details and the result, and checks both the screens and
 * the fields sent. The base fixture answers its commands with success, and a test replaces single
 * answers before the step that triggers them. The walk helpers build on one another and push onto
 * one navigation controller. The screens share RegisterModel, so what an earlier step or flow left
 * there matters, and several tests fill it on purpose. Derived fixtures start the flow at the
 * grade screen, the code screen or the search page.
 */
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AccountGatewayFixture.h"
#include "account/ChooseJoinViewController.h"
#include "account/JoinClassViewController.h"
#include "account/JoinInfoViewController.h"
#include "account/JoinSuccessViewController.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/RegisterModel.h"
#include "account/SelectRoleViewController.h"
#include "account/SmsCodeViewController.h"
#include "foundation/AccountScope.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScriptContext.h"
#include "platform/ui/WebView.h"
#include "support/ScopedClassRegistration.h"
#include "support/UiDriver.h"

namespace lumesca {
namespace {

using nlohmann::json;

constexpr const char* kJoinLoginAccount = "13900000009";

// Two entries, so that the subject preselected on arrival (11) can be told from one picked by hand
// (12). The ids are numbers here but reach the record and the requests as strings.
json subjects() {
    return json::array({{{"id", 11}, {"name", "语文"}}, {{"id", 12}, {"name", "数学"}}});
}

// An empty optional means that the button has no title at all, which differs from an empty title.
// A grade without classes gives the first, a subject with a null name the second.
std::optional<std::string> buttonTitle(const std::shared_ptr<LoginTextView>& row) {
    return row->rightButton()->title(ui::ControlState::Normal);
}

// Holds a navigation stack with a plain root called home and someone logged in, and answers the
// gateway commands so that a join succeeds. Tests for refusals and other outcomes override single
// commands.
class JoinClassFlowTest : public test::AccountGatewayFixture {
  protected:
    void SetUp() override {
        AccountGatewayFixture::SetUp();
        // This number differs from the ones tests put into RegisterModel, so a request shows which
        // of the two it took.
        logInAs(kJoinLoginAccount);
        answerOnGateway("verifyClassCode", {{"result", "1"}, {"clazz", "三年级二班"}, {"grade", "g3"}});
        answerOnGateway("getItemInfoList", {{"result", "1"}, {"list", subjects()}});
        answerOnGateway("registerInfoNew", {{"result", "1"}, {"status", "1"}});
        answerOnGateway("verifyCode", {{"result", "1"}});
        answerOnGateway("registerSecondParent", {{"result", "1"}});
    }

    // Polls until the top screen has the wanted type, for steps that wait on a reply. The result
    // of the wait is not passed on: if time runs out the last cast was null, so callers have to
    // check the pointer.
    template <class Screen>
    std::shared_ptr<Screen> waitForTop() {
        std::shared_ptr<Screen> top;
        waitUntil([&] {
            top = std::dynamic_pointer_cast<Screen>(navigation->topViewController());
            return top != nullptr;
        });
        return top;
    }

    // Looks once, without waiting, for screens that are on top as soon as the tap has been
    // handled.
    template <class Screen>
    std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }

    std::shared_ptr<JoinClassViewController> openJoinScreen() {
        auto screen = ui::ClassRegistry::shared().create<JoinClassViewController>("JoinClassViewController");
        // The function returns a value, so the fatal ASSERT macros can't be used in it. It records
        // a failure, skips the push and returns null.
        EXPECT_TRUE(screen);
        if (screen) {
            navigation->pushViewController(screen, false);
        }
        return screen;
    }

    // From the join choice through an accepted class code to the role screen.
    std::shared_ptr<SelectRoleViewController> walkToRoleScreen(const std::string& code = "8866") {
        openJoinScreen();
        EXPECT_TRUE(driver.tap(driver.findByTag(JoinClassViewController::kClassCodeRowTag))) << driver.dump();
        const auto codeScreen = top<SmsCodeViewController>();
        if (!codeScreen) {
            // Without a code screen there is no field to type into, so the walk ends here with
            // null for the caller to check.
            ADD_FAILURE() << "no code screen";
            return nullptr;
        }
        EXPECT_TRUE(driver.type(codeScreen->codeView()->textField(), code));
        EXPECT_TRUE(driver.tapText("下一步"));
        return waitForTop<SelectRoleViewController>();
    }

    // On the role screen: picks the role and goes on to the details.
    std::shared_ptr<JoinInfoViewController> walkToDetails(bool asParent) {
        // The walk begins at the join choice and passes the class code first, so this must not be
        // called with the role screen already open. It pushes a new join screen on top of whatever
        // the stack holds.
        const auto roleScreen = walkToRoleScreen();
        if (!roleScreen) {
            ADD_FAILURE() << "no role screen";
            return nullptr;
        }
        // Teacher is the role preselected on arrival, so the chooser has to be opened for a parent
        // only.
        if (asParent) {
            roleScreen->roleView()->rightButton()->sendActionsForControlEvents(
                ui::ControlEvent::TouchUpInside);
            EXPECT_TRUE(driver.tapText("家长"));
        }
        EXPECT_TRUE(driver.tapText("下一步"));
        return waitForTop<JoinInfoViewController>();
    }

    // On the second-parent code screen: types the code the other parent got and waits for the
    // registration as second parent.
    void verifyAsSecondParent() {
        const auto codeScreen = waitForTop<SmsCodeViewController>();
        ASSERT_TRUE(codeScreen);
        ASSERT_TRUE(driver.type(codeScreen->codeView()->textField(), "4321"));
        ASSERT_TRUE(driver.tapText("下一步"));
        // Returning after this call lets a test read both verifyCode and registerSecondParent from
        // the gateway. The assertions end just this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(waitForGatewayCalls("registerSecondParent", 1));
    }

    // On the details screen: types the name and sends the join request.
    void sendDetails(const std::shared_ptr<JoinInfoViewController>& details, const std::string& name) {
        // Tests pass the result of walkToDetails straight in, so a walk that broke off arrives
        // here as null.
        ASSERT_TRUE(details);
        ASSERT_TRUE(driver.type(details->nameView()->textField(), name));
        ASSERT_TRUE(driver.tapText("下一步"));
        ASSERT_TRUE(waitForGatewayCalls("registerInfoNew", 1));
    }

    // The order of these three members matters: navigation is built from home and driver from
    // navigation, and members are initialised in the order they are declared.
    std::shared_ptr<ui::ViewController> home = ui::make<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation = ui::make<ui::NavigationController>(home);
    test::UiDriver driver{navigation};
};

TEST_F(JoinClassFlowTest, ATeacherJoinsWithAClassCodeEndToEnd) {
    auto& model = RegisterModel::shared();
    // The record's number is not the login account. The join request further down must still carry
    // the login account as its tel.
    model.setAccount("13700000007");
    model.setModelClass(RegisterModel::SelfServiceOpening);
    // Left by an earlier pass: the new one must not send any of it.
    model.setGradeId("old-grade");
    model.setClassId("old-class");
    model.setInfoId("old-subject");

    const auto joinScreen = openJoinScreen();
    ASSERT_TRUE(joinScreen);
    EXPECT_EQ(joinScreen->title(), "加入班级");
    // Opening the join screen clears grade, class and subject but keeps the account and the kind
    // of flow, which later steps read.
    EXPECT_EQ(model.gradeId(), "");
    EXPECT_EQ(model.classId(), "");
    EXPECT_EQ(model.infoId(), "");
    EXPECT_EQ(model.account(), "13700000007");
    EXPECT_EQ(model.modelClass(), RegisterModel::SelfServiceOpening);
    EXPECT_TRUE(driver.findByText("查找班级方式加入"));
    EXPECT_TRUE(driver.findByText("请选择加入班级方式"));
    // The kind of flow decides where the result's button leads. An opening would stop one screen
    // above the root, while None goes back to home, as the end of this test expects.
    model.setModelClass(RegisterModel::None);

    ASSERT_TRUE(driver.tap(driver.findByTag(JoinClassViewController::kClassCodeRowTag)));
    const auto codeScreen = top<SmsCodeViewController>();
    ASSERT_TRUE(codeScreen);
    EXPECT_EQ(codeScreen->title(), "输入班级码");
    EXPECT_TRUE(driver.findByText("小提示：如何获取班级码？"));

    ASSERT_TRUE(driver.tapText("下一步"));
    EXPECT_TRUE(driver.findByText("请输入班级码"));
    // Time passes before the count is read, so that a request sent with a delay would be counted
    // too.
    advance(2.5);
    EXPECT_EQ(gatewayCalls("verifyClassCode"), 0U);

    // The leading space is deliberate: the code has to be sent and stored exactly as typed,
    // without trimming.
    ASSERT_TRUE(driver.type(codeScreen->codeView()->textField(), " 8866"));
    ASSERT_TRUE(driver.tapText("下一步"));
    const auto roleScreen = waitForTop<SelectRoleViewController>();
    ASSERT_TRUE(roleScreen);
    const auto verify = servers.gateway.lastCall("verifyClassCode");
    EXPECT_EQ(verify->field("classid"), " 8866");
    // The code check goes out without a token, although someone is logged in.
    EXPECT_EQ(verify->token(), "");
    // The class is the code itself; the reply only names it.
    EXPECT_EQ(model.classId(), " 8866");
    EXPECT_EQ(model.gradeId(), "g3");
    EXPECT_EQ(model.className(), "三年级二班");
    EXPECT_TRUE(roleScreen->isSelectRole());
    EXPECT_EQ(roleScreen->title(), "选择角色");
    EXPECT_TRUE(driver.findByText("三年级二班"));
    EXPECT_EQ(buttonTitle(roleScreen->roleView()), "教师");

    ASSERT_TRUE(driver.tapText("下一步"));
    const auto details = waitForTop<JoinInfoViewController>();
    ASSERT_TRUE(details);
    EXPECT_EQ(servers.gateway.lastCall("getItemInfoList")->field("type"), "1");
    EXPECT_EQ(servers.gateway.lastCall("getItemInfoList")->field("grade"), "g3");
    EXPECT_EQ(details->title(), "教师信息设置");
    EXPECT_EQ(buttonTitle(details->selectView()), "语文");
    // The first subject counts as chosen without a tap, and its id is already in the record when
    // the screen appears.
    EXPECT_EQ(model.infoId(), "11");

    details->selectView()->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(driver.tapText("数学"));
    EXPECT_EQ(details->selectedIndex(), 1);
    EXPECT_EQ(buttonTitle(details->selectView()), "数学");

    sendDetails(details, "王老师");
    const auto join = servers.gateway.lastCall("registerInfoNew");
    EXPECT_EQ(join->field("name"), "王老师");
    // The id follows the new pick, so the 11 stored on arrival must have been replaced by 12.
    EXPECT_EQ(join->field("itemid"), "12");
    EXPECT_EQ(join->field("type"), "1");
    EXPECT_EQ(join->field("classid"), " 8866");
    EXPECT_EQ(join->field("tel"), kJoinLoginAccount);

    const auto result = waitForTop<JoinSuccessViewController>();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isPassAudit());
    EXPECT_TRUE(driver.findByText("恭喜您，加入班级成功！"));
    EXPECT_TRUE(driver.findByText(std::string("账号：") + kJoinLoginAccount));

    // The swipe back is refused on the result: "立即登录" is the only way on, back where the flow began.
    advance(1);
    // The same pan pops a class code screen in JoinCodeScreenExitTest, so a stack left unchanged
    // here comes from the result screen and not from too short a gesture.
    const auto& swipe = navigation->interactivePopGestureRecognizer();
    swipe->simulatePanBegan({0, 300});
    swipe->simulatePanMoved({200, 0});
    swipe->simulatePanEnded();
    advance(1);
    EXPECT_EQ(navigation->topViewController(), result);
    ASSERT_TRUE(driver.tapText("立即登录"));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(JoinClassFlowTest, ASubjectWithANullNameAndIdShowsAndSendsNothingForThem) {
    // The null entry comes first because the first subject is the one preselected. Both null
    // values have to turn into empty strings instead of failing or being sent as a word.
    const json nameless{{"id", nullptr}, {"name", nullptr}};
    answerOnGateway("getItemInfoList", {{"result", "1"}, {"list", json::array({nameless, subjects()[1]})}});
    const auto details = walkToDetails(false);
    ASSERT_TRUE(details);
    EXPECT_EQ(buttonTitle(details->selectView()), "");
    sendDetails(details, "王老师");
    EXPECT_EQ(servers.gateway.lastCall("registerInfoNew")->field("itemid"), "");
}

TEST_F(JoinClassFlowTest, AParentWhoseChildHasAParentJoinsWithTheOtherParentsCode) {
    // Status 3 means here that the join can't finish yet: the flow goes on to a code screen for
    // the second parent, and the phone in the reply is the number shown there.
    answerOnGateway("registerInfoNew", {{"result", "1"}, {"status", "3"}, {"phone", "13812345678"}});
    auto& model = RegisterModel::shared();
    // With an account in the record, the two second-parent requests use it as tel rather than the
    // login account.
    model.setAccount("13700000007");

    const auto details = walkToDetails(true);
    ASSERT_TRUE(details);
    EXPECT_EQ(servers.gateway.lastCall("getItemInfoList")->field("type"), "2");
    EXPECT_EQ(details->title(), "家长信息设置");
    sendDetails(details, "小明");
    // The role has different numbers in the two requests: a parent asks for the subject list with
    // type 2 but joins with type 3. For a teacher it is 1 in both.
    EXPECT_EQ(servers.gateway.lastCall("registerInfoNew")->field("type"), "3");

    const auto codeScreen = waitForTop<SmsCodeViewController>();
    ASSERT_TRUE(codeScreen);
    EXPECT_EQ(codeScreen->codeClass(), SmsCodeViewController::SecondParent);
    EXPECT_EQ(codeScreen->title(), "输入验证码");
    // The child's name is the one typed on the details screen, as the reply holds just a status
    // and a phone.
    EXPECT_EQ(codeScreen->statusModel().studentName, "小明");
    EXPECT_EQ(
        codeScreen->tipDescLabel()->text(),
        "由于小明已绑定了一个家长138****5678，请您联系TA查收短信，并请在该界面中输入短信中的验证码数字。");

    ASSERT_TRUE(driver.type(codeScreen->codeView()->textField(), "4321"));
    ASSERT_TRUE(driver.tapText("下一步"));
    // The code is checked by verifyCode and the join finished by registerSecondParent. Waiting for
    // the latter lets both be read below.
    ASSERT_TRUE(waitForGatewayCalls("registerSecondParent", 1));
    const auto verify = servers.gateway.lastCall("verifyCode");
    EXPECT_EQ(verify->field("tel"), "13700000007");
    // The masked number is for display only; both requests carry the full one from the reply.
    EXPECT_EQ(verify->field("phone"), "13812345678");
    EXPECT_EQ(verify->field("code"), "4321");
    EXPECT_EQ(verify->field("classid"), "8866");
    const auto second = servers.gateway.lastCall("registerSecondParent");
    EXPECT_EQ(second->field("name"), "小明");
    // A parent's request carries a subject too, the first of the list, as nothing else was picked.
    EXPECT_EQ(second->field("itemid"), "11");
    EXPECT_EQ(second->field("type"), "3");
    EXPECT_EQ(second->field("classid"), "8866");
    EXPECT_EQ(second->field("tel"), "13700000007");
    EXPECT_EQ(second->field("phone"), "13812345678");
    const auto result = waitForTop<JoinSuccessViewController>();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isPassAudit());
}

TEST_F(JoinClassFlowTest, WithoutAnAccountOfItsOwnTheSecondParentStepsSendTheLoginAccount) {
    answerOnGateway("registerInfoNew", {{"result", "1"}, {"status", "3"}, {"phone", "13812345678"}});
    // No account is put into the record here, so the steps after this one have to fall back on the
    // login account.
    sendDetails(walkToDetails(true), "小明");
    ASSERT_NO_FATAL_FAILURE(verifyAsSecondParent());
    EXPECT_EQ(servers.gateway.lastCall("verifyCode")->field("tel"), kJoinLoginAccount);
    EXPECT_EQ(servers.gateway.lastCall("registerSecondParent")->field("tel"), kJoinLoginAccount);
}

// What an earlier flow of the run left in the joining record is not the number of whoever logged in since.
class SecondParentAfterAnEarlierFlowTest
    : public JoinClassFlowTest,
      public ::testing::WithParamInterface<test::EarlierFlow> {};

// Runs an earlier flow with one number, logs another person in, and then joins as second parent. A
// number left in the record by the first flow would show up in the tel fields checked at the end.
TEST_P(SecondParentAfterAnEarlierFlowTest, TheSecondParentStepsSendTheAccountLoggedInSince) {
    constexpr const char* kSwitchedAccount = "13600000006";
    answerOnGateway("registerInfoNew", {{"result", "1"}, {"status", "3"}, {"phone", "13812345678"}});
    ASSERT_NO_FATAL_FAILURE(runEarlierFlow(GetParam(), *navigation, driver, "13700000007"));
    // The login has to come after the earlier flow, since it is what makes the number left behind
    // outdated. It goes through the server instead of using the logInAs shortcut of SetUp.
    ASSERT_NO_FATAL_FAILURE(logInThroughTheServer(kSwitchedAccount, "2002"));

    sendDetails(walkToDetails(true), "小明");
    ASSERT_NO_FATAL_FAILURE(verifyAsSecondParent());
    EXPECT_EQ(servers.gateway.lastCall("verifyCode")->field("tel"), kSwitchedAccount);
    EXPECT_EQ(servers.gateway.lastCall("registerSecondParent")->field("tel"), kSwitchedAccount);
}

// The test runs once for each of the two flows, as both leave a number in the record.
INSTANTIATE_TEST_SUITE_P(EarlierFlows, SecondParentAfterAnEarlierFlowTest,
                         ::testing::Values(test::EarlierFlow::Registration,
                                           test::EarlierFlow::PasswordRecovery));

TEST_F(JoinClassFlowTest, TheResultTextsFollowTheJoinStatus) {
    struct Case {
        const char* status;
        bool passed;
        const char* title;
    };
    // Status 1 alone counts as joined. Both 2 and 0 show the text for an application that was
    // handed in.
    const Case cases[] = {{"1", true, "恭喜您，加入班级成功！"},
                          {"2", false, "您的班级加入申请已提交"},
                          {"0", false, "您的班级加入申请已提交"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.status);
        // The screens of the previous pass are still on the stack, so each pass returns to home
        // before it walks again.
        navigation->popToRootViewController(false);
        answerOnGateway("registerInfoNew", {{"result", "1"}, {"status", test.status}});
        sendDetails(walkToDetails(false), "王老师");
        const auto result = waitForTop<JoinSuccessViewController>();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->isPassAudit(), test.passed);
        EXPECT_EQ(result->titleLabel()->text(), test.title);
        // The card holds the labels and the button sits below it, whatever the detail's height.
        EXPECT_GE(result->whiteView()->frame().maxY(), result->accountLabel()->frame().maxY());
        EXPECT_GT(result->confirmButton()->frame().minY(), result->whiteView()->frame().maxY());
    }
}

TEST_F(JoinClassFlowTest, RefusalsAndFailuresKeepTheUserOnTheScreenWithTheRightMessage) {
    // The reply brings its own message, which must not appear: a refused class code has a fixed
    // text in the red label.
    answerOnGateway("verifyClassCode", {{"result", "0"}, {"msg", "server text"}});
    openJoinScreen();
    ASSERT_TRUE(driver.tap(driver.findByTag(JoinClassViewController::kClassCodeRowTag)));
    const auto codeScreen = top<SmsCodeViewController>();
    ASSERT_TRUE(codeScreen);
    ASSERT_TRUE(driver.type(codeScreen->codeView()->textField(), "0000"));
    ASSERT_TRUE(driver.tapText("下一步"));
    ASSERT_TRUE(waitUntil([&] { return !codeScreen->errorLabel()->isHidden(); }));
    EXPECT_EQ(codeScreen->errorLabel()->text(), "您输入的班级码有误，请重新输入");
    EXPECT_FALSE(driver.findByText("server text"));
    // A new try hides the label before its request goes out.
    ASSERT_TRUE(driver.tapText("下一步"));
    // Read right after the tap, without a wait, because the second refusal brings the label back a
    // moment later.
    EXPECT_TRUE(codeScreen->errorLabel()->isHidden());
    ASSERT_TRUE(waitUntil([&] { return !codeScreen->errorLabel()->isHidden(); }));

    // From here on the request itself fails instead of being refused. That has to give a network
    // tip and leave the red label hidden.
    servers.gateway.onCommand("verifyClassCode",
                              [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    ASSERT_TRUE(driver.tapText("下一步"));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("网络异常") != nullptr; }));
    EXPECT_TRUE(codeScreen->errorLabel()->isHidden());
    EXPECT_EQ(navigation->topViewController(), codeScreen);
}

TEST_F(JoinClassFlowTest, ARefusedJoinShowsATipToATeacherAndTheRedLabelToAParent) {
    answerOnGateway("registerInfoNew", {{"result", "0"}, {"msg", "班级已满"}});
    // The teacher goes first. The parent's pass then expects no tip with the same text, which
    // holds only if the teacher's tip has gone by that time.
    for (const bool asParent : {false, true}) {
        SCOPED_TRACE(asParent ? "parent" : "teacher");
        navigation->popToRootViewController(false);
        const auto details = walkToDetails(asParent);
        ASSERT_TRUE(details);

        // An empty name is caught on the screen itself and answered with a tip.
        ASSERT_TRUE(driver.tapText("下一步"));
        EXPECT_TRUE(driver.findByText("请输入姓名"));
        advance(2.5);

        // Calls add up over both passes, so the wait below is for one more than were there before.
        // In the second pass a fixed count of 1 would already be met by the first.
        const auto before = gatewayCalls("registerInfoNew");
        ASSERT_TRUE(driver.type(details->nameView()->textField(), "某人"));
        ASSERT_TRUE(driver.tapText("下一步"));
        ASSERT_TRUE(waitForGatewayCalls("registerInfoNew", before + 1));
        // Waits for either kind of message, so that a message in the wrong place ends the wait as
        // well and the next two checks can tell which one came.
        ASSERT_TRUE(
            waitUntil([&] { return driver.findByText("班级已满") || !details->errorLabel()->isHidden(); }));
        EXPECT_EQ(driver.findByText("班级已满") != nullptr, !asParent);
        EXPECT_EQ(details->errorLabel()->isHidden(), !asParent);
        EXPECT_EQ(navigation->topViewController(), details);
        advance(2.5);
    }
}

TEST_F(JoinClassFlowTest, TheSubjectListRepliesThatLeadNowhereShowTheirTips) {
    struct Case {
        const char* name;
        json reply;
        const char* tip;
    };
    // A refusal shows the text from desc. The last reply has neither a result nor a list and is
    // treated like an empty list, not like a refusal.
    const std::vector<Case> cases = {
        {"refused", {{"result", "0"}, {"desc", "年级不存在"}}, "年级不存在"},
        {"empty", {{"result", "1"}, {"list", json::array()}}, "请求数据为空"},
        {"no list", {{"ret", "0"}}, "请求数据为空"},
    };
    // Reached once for all cases, since a failed subject request leaves the user on this screen
    // and the button can be tapped again.
    const auto roleScreen = walkToRoleScreen();
    ASSERT_TRUE(roleScreen);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        answerOnGateway("getItemInfoList", test.reply);
        const auto before = gatewayCalls("getItemInfoList");
        ASSERT_TRUE(driver.tapText("下一步"));
        ASSERT_TRUE(waitForGatewayCalls("getItemInfoList", before + 1));
        ASSERT_TRUE(waitUntil([&] { return driver.findByText(test.tip) != nullptr; }));
        EXPECT_EQ(navigation->topViewController(), roleScreen);
        // The last two cases share one tip. Without this pause the third pass could find the tip
        // of the second and pass without one of its own.
        advance(2.5);
    }
}

// Starts the flow at the grade and class screen with a list made on the spot, so neither the
// search page nor its request is needed.
class JoinGradeAndClassTest : public JoinClassFlowTest {
  protected:
    std::shared_ptr<SelectRoleViewController> openGradeScreen() {
        // The school's name is stored first because the screen shows it and the joined class name
        // begins with it.
        RegisterModel::shared().setSchoolName("实验小学");
        auto screen = SelectRoleViewController::initWithIsSelectRole(false);
        // The three grades have two classes, one and none, which covers a choice, a change to a
        // shorter list and a grade that can't be used.
        screen->setGradeList(GradeListModel::parsingGradeListWithList(json::array(
            {{{"grade", "g1"},
              {"name", "一年级"},
              {"classList", {{{"id", "k1"}, {"name", "一班"}}, {{"id", "k2"}, {"name", "二班"}}}}},
             {{"grade", "g2"}, {"name", "二年级"}, {"classList", {{{"id", "k3"}, {"name", "三班"}}}}},
             {{"grade", "g3"}, {"name", "三年级"}, {"classList", json::array()}}})));
        navigation->pushViewController(screen, false);
        return screen;
    }

    void choose(const std::shared_ptr<LoginTextView>& row, const std::string& entry) {
        row->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(driver.tapText(entry));
    }
};

TEST_F(JoinGradeAndClassTest, TheClassShownIsTheClassJoinedAndItsNameJoinsSchoolGradeAndClass) {
    const auto screen = openGradeScreen();
    EXPECT_EQ(screen->title(), "选择年级和班级");
    EXPECT_TRUE(driver.findByText("实验小学"));
    EXPECT_EQ(buttonTitle(screen->gradeView()), "一年级");
    EXPECT_EQ(buttonTitle(screen->classView()), "一班");

    // The second class is picked before the grade changes. The new grade has one class only, so a
    // position kept from the old list would point past its end.
    choose(screen->classView(), "二班");
    choose(screen->gradeView(), "二年级");
    // Another grade starts again at its first class.
    EXPECT_EQ(buttonTitle(screen->classView()), "三班");

    ASSERT_TRUE(driver.tapText("下一步"));
    const auto roleScreen = top<SelectRoleViewController>();
    // The grade screen and the role screen have the same type, so a successful cast says nothing
    // here. Only the different pointer shows that a new screen was pushed.
    ASSERT_TRUE(roleScreen && roleScreen != screen);
    EXPECT_TRUE(roleScreen->isSelectRole());
    const auto& model = RegisterModel::shared();
    EXPECT_EQ(model.gradeId(), "g2");
    EXPECT_EQ(model.classId(), "k3");
    EXPECT_EQ(model.className(), "实验小学二年级三班");
    EXPECT_TRUE(driver.findByText("实验小学二年级三班"));
}

TEST_F(JoinGradeAndClassTest, EveryChooserRowShowsItsChoiceInTheRowsLightGrey) {
    const auto gradeScreen = openGradeScreen();
    ASSERT_TRUE(driver.tapText("下一步"));
    const auto roleScreen = top<SelectRoleViewController>();
    ASSERT_TRUE(roleScreen && roleScreen != gradeScreen);
    ASSERT_TRUE(driver.tapText("下一步"));
    const auto details = waitForTop<JoinInfoViewController>();
    ASSERT_TRUE(details);
    EXPECT_EQ(buttonTitle(details->selectView()), "语文");
    const std::vector<std::pair<const char*, std::shared_ptr<LoginTextView>>> rows{
        {"grade", gradeScreen->gradeView()},
        {"class", gradeScreen->classView()},
        {"role", roleScreen->roleView()},
        {"subject", details->selectView()}};
    for (const auto& [name, row] : rows) {
        // The label is brought up to date first, so that its own colour can be compared as well as
        // the one the button reports.
        row->rightButton()->layoutIfNeeded();
        EXPECT_EQ(row->rightButton()->currentTitleColor(), ui::Color::hex("CFCFD3")) << name;
        EXPECT_EQ(row->rightButton()->titleLabel()->textColor(), ui::Color::hex("CFCFD3")) << name;
    }
}

TEST_F(JoinGradeAndClassTest, AGradeWithoutClassesCannotGoOn) {
    const auto screen = openGradeScreen();
    // A class id from an earlier pass must not let the user through: going on depends on the class
    // selected on this screen.
    RegisterModel::shared().setClassId("old-class");
    choose(screen->gradeView(), "三年级");
    EXPECT_EQ(buttonTitle(screen->classView()), std::nullopt);
    EXPECT_EQ(screen->selectedClassModel(), nullptr);

    screen->classView()->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(driver.findByText("没有班级"));
    // Lets time pass between the two tips, the one for opening an empty chooser and the one for
    // going on without a class.
    advance(2.5);
    ASSERT_TRUE(driver.tapText("下一步"));
    EXPECT_TRUE(driver.findByText("请选择班级"));
    EXPECT_EQ(navigation->topViewController(), screen);
}

// Tests where the back button, the swipe and the result's button lead, by counting the screens
// left on the stack. The blank screens stand for the steps of a flow.
class JoinCodeScreenExitTest : public JoinClassFlowTest {
  protected:
    // Leaves five screens: the root, three blank ones and the code screen. The status matters in
    // the second-parent mode only, as the class code mode is built without it.
    std::shared_ptr<SmsCodeViewController> pushCodeScreenAboveFlow(
        SmsCodeViewController::CodeClass codeClass) {
        for (int index = 0; index < 3; ++index) {
            navigation->pushViewController(ui::make<ui::ViewController>(), false);
        }
        RegisterStatusModel status;
        status.phone = "13812345678";
        status.studentName = "小明";
        auto screen = codeClass == SmsCodeViewController::ClassCode
                          ? SmsCodeViewController::initWithClassCode()
                          : SmsCodeViewController::initWithVerifySecondParent(status);
        navigation->pushViewController(screen, false);
        return screen;
    }

    // Someone logged in, or nobody (the record still names the registration of this run).
    static void openTheAccount(bool loggedIn) {
        if (loggedIn) {
            logInAs(kJoinLoginAccount);
        } else {
            AccountScope::end();
        }
    }

    // Drags 200 points to the right from the left edge, then gives the pop a second to finish.
    // Whether anything is popped is up to the top screen, so callers compare the size of the
    // stack.
    void swipeBack() {
        const auto& swipe = navigation->interactivePopGestureRecognizer();
        swipe->simulatePanBegan({0, 300});
        swipe->simulatePanMoved({200, 0});
        swipe->simulatePanEnded();
        advance(1);
    }
};

TEST_F(JoinCodeScreenExitTest, TheWayBackDependsOnTheModeAndOnHowTheFlowBegan) {
    struct Case {
        const char* name;
        SmsCodeViewController::CodeClass codeClass;
        RegisterModel::FlowKind flow;
        bool loggedIn;
        std::size_t stackAfterBack;
        int notifications;
        std::size_t stackAfterSwipe;
    };
    // The stack below the code screen: the root and three screens of the flow. A registration's record
    // outlives it: a logged-in person goes back to the root and stays logged in; only with nobody logged in
    // does the login screen take the registered number.
    const Case cases[] = {
        {"class code", SmsCodeViewController::ClassCode, RegisterModel::Registration, true, 4, 0, 4},
        {"registration, logged in since", SmsCodeViewController::SecondParent, RegisterModel::Registration,
         true, 1, 0, 5},
        {"registration, nobody logged in", SmsCodeViewController::SecondParent, RegisterModel::Registration,
         false, 1, 1, 5},
        {"opening", SmsCodeViewController::SecondParent, RegisterModel::SelfServiceOpening, true, 2, 0, 5},
        {"contacts", SmsCodeViewController::SecondParent, RegisterModel::None, true, 4, 0, 5},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Declared before the observer that writes to it, so it is destroyed after the observer at
        // the end of the pass.
        int notifications = 0;
        const auto observer = os::NotificationCenter::defaultCenter().observe(
            kRegisterSuccessNotification, [&](const os::Notification&) { ++notifications; });

        openTheAccount(test.loggedIn);
        // Set before the code screen is built and left, because the way back is chosen by the kind
        // of flow.
        RegisterModel::shared().setModelClass(test.flow);
        navigation->popToRootViewController(false);
        pushCodeScreenAboveFlow(test.codeClass);
        advance(1);
        swipeBack();
        EXPECT_EQ(navigation->viewControllers().size(), test.stackAfterSwipe);

        // The swipe may have popped a screen, so the stack is built anew before the back button is
        // tried.
        navigation->popToRootViewController(false);
        const auto screen = pushCodeScreenAboveFlow(test.codeClass);
        advance(1);
        screen->backBtnClicked();
        advance(1);
        EXPECT_EQ(navigation->viewControllers().size(), test.stackAfterBack);
        // The count covers the swipe as well as the back button, so a swipe that posted the
        // notification would be noticed too.
        EXPECT_EQ(notifications, test.notifications);
        EXPECT_EQ(AccountScope::isAccountOpen(), test.loggedIn) << "a joining never logs its person out";
    }
}

TEST_F(JoinCodeScreenExitTest, TheResultLeadsToTheRootAndOnlyWithNobodyLoggedInToTheLoginScreen) {
    struct Case {
        const char* name;
        RegisterModel::FlowKind flow;
        bool loggedIn;
        std::size_t stackAfter;
        int notifications;
    };
    // Compared with the back button on the code screen, a join from the contacts now ends at the
    // root instead of one step back. An opening still stops at the first screen of its flow.
    const Case cases[] = {
        {"registration, logged in since", RegisterModel::Registration, true, 1, 0},
        {"registration, nobody logged in", RegisterModel::Registration, false, 1, 1},
        {"opening", RegisterModel::SelfServiceOpening, true, 2, 0},
        {"contacts", RegisterModel::None, true, 1, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        int notifications = 0;
        const auto observer = os::NotificationCenter::defaultCenter().observe(
            kRegisterSuccessNotification, [&](const os::Notification&) { ++notifications; });
        openTheAccount(test.loggedIn);
        // The result screen is built without any hint of how the flow began, so the record has to
        // name it before the button is tapped.
        RegisterModel::shared().setModelClass(test.flow);
        navigation->popToRootViewController(false);
        for (int index = 0; index < 3; ++index) {
            navigation->pushViewController(ui::make<ui::ViewController>(), false);
        }
        navigation->pushViewController(JoinSuccessViewController::initWithIsPassAudit(true), false);
        ASSERT_TRUE(driver.tapText("立即登录"));
        advance(1);
        EXPECT_EQ(navigation->viewControllers().size(), test.stackAfter);
        EXPECT_EQ(notifications, test.notifications);
        EXPECT_EQ(AccountScope::isAccountOpen(), test.loggedIn) << "a joining never logs its person out";
    }
}

// Covers the way through the school search, where a web page hands the chosen school to the app
// through a script function and the app then asks for its grades.
class JoinSchoolSearchTest : public JoinClassFlowTest {
  protected:
    void SetUp() override {
        JoinClassFlowTest::SetUp();
        answerOnGateway(
            "queryGradeAndClass",
            {{"result", "1"},
             {"gradeList",
              {{{"grade", "g5"}, {"name", "五年级"}, {"classList", {{{"id", "k9"}, {"name", "九班"}}}}}}}});
    }

    // From the join choice to the school search page, loaded.
    std::shared_ptr<ChooseJoinViewController> openSearchPage() {
        openJoinScreen();
        EXPECT_TRUE(driver.tap(driver.findByTag(JoinClassViewController::kSearchRowTag)));
        auto page = top<ChooseJoinViewController>();
        if (page) {
            page->webView()->finishLoad();
            // The script function is added some time after a load has finished. Without this wait
            // pickSchool would call it too early.
            advance(1);
        }
        return page;
    }

    // Calls the bridge function the way the page's script would, with the school's id and then its
    // name. Tests assert that a value comes back, even for a call the screen ignores.
    static std::optional<std::string> pickSchool(const std::shared_ptr<ChooseJoinViewController>& page,
                                                 std::vector<std::string> arguments) {
        return page->webView()->scriptContext()->call(ChooseJoinViewController::kSchoolBridgeName,
                                                      std::move(arguments));
    }
};

TEST_F(JoinSchoolSearchTest, ASchoolPickedOnThePageOpensItsGradesAndClasses) {
    const auto page = openSearchPage();
    ASSERT_TRUE(page);
    const auto request = page->webView()->request();
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->url.starts_with("http://" + servers.gateway.hostAndPort() + "/")) << request->url;
    EXPECT_TRUE(request->url.ends_with("/Tarnwell/ucenter/html5/indexNew")) << request->url;
    EXPECT_FALSE(page->isSaveCache);

    ASSERT_TRUE(pickSchool(page, {"42", "实验小学"}));
    const auto gradeScreen = waitForTop<SelectRoleViewController>();
    ASSERT_TRUE(gradeScreen);
    EXPECT_EQ(servers.gateway.lastCall("queryGradeAndClass")->field("school_id"), "42");
    // False marks the grade and class mode of the screen, which also serves for choosing a role.
    EXPECT_FALSE(gradeScreen->isSelectRole());
    EXPECT_EQ(RegisterModel::shared().schoolId(), "42");
    EXPECT_EQ(RegisterModel::shared().schoolName(), "实验小学");
    EXPECT_EQ(buttonTitle(gradeScreen->gradeView()), "五年级");
    EXPECT_EQ(buttonTitle(gradeScreen->classView()), "九班");
    EXPECT_TRUE(driver.findByText("实验小学"));
}

TEST_F(JoinSchoolSearchTest, ASchoolTappedOnTheSearchPageOpensItsGradesAndClasses) {
    openJoinScreen();
    ASSERT_TRUE(driver.tap(driver.findByTag(JoinClassViewController::kSearchRowTag)));
    const auto page = top<ChooseJoinViewController>();
    ASSERT_TRUE(page);
    // The school search page as its server sends it: each school calls the app when tapped.
    ASSERT_TRUE(page->webView()->showFetchedPage(
        "<h3>搜索学校</h3><ul><li onclick=\"toRegisterInviteSchool('42', '实验小学')\">实验小学</li>"
        "<li onclick=\"toRegisterInviteSchool('43', '第二小学')\">第二小学</li></ul>"));
    page->webView()->finishLoad();
    advance(ChooseJoinViewController::kConfigDelay);

    // The tap runs the row's onclick, so the id and name come from the page's own script. With two
    // schools listed, the 42 in the request shows that the tapped row was used.
    ASSERT_TRUE(driver.tapText("实验小学")) << driver.dump();
    const auto gradeScreen = waitForTop<SelectRoleViewController>();
    ASSERT_TRUE(gradeScreen);
    EXPECT_EQ(servers.gateway.lastCall("queryGradeAndClass")->field("school_id"), "42");
    EXPECT_EQ(RegisterModel::shared().schoolName(), "实验小学");
}

TEST_F(JoinSchoolSearchTest, SchoolRepliesThatLeadNowhereShowTheirTips) {
    struct Case {
        const char* name;
        std::optional<json> reply;
        const char* tip;
    };
    const std::vector<Case> cases = {
        {"refused", json{{"result", "0"}, {"msg", "学校不存在"}}, "学校不存在"},
        {"no grades", json{{"result", "1"}, {"gradeList", json::array()}}, "该校没有年级"},
        {"no reply", std::nullopt, "网络异常"},
    };
    const auto page = openSearchPage();
    ASSERT_TRUE(page);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The reply is copied into the handler, which stays registered after the pass that set it.
        // The one from the last case answers the calls after the loop too.
        servers.gateway.onCommand("queryGradeAndClass", [reply = test.reply](const test::ServerCall&) {
            return reply ? test::ServerReply::encrypted(*reply) : test::ServerReply::httpError(500);
        });
        const auto before = gatewayCalls("queryGradeAndClass");
        ASSERT_TRUE(pickSchool(page, {"42", "实验小学"}));
        ASSERT_TRUE(waitForGatewayCalls("queryGradeAndClass", before + 1));
        ASSERT_TRUE(waitUntil([&] { return driver.findByText(test.tip) != nullptr; }));
        EXPECT_EQ(navigation->topViewController(), page);
        // Gives the tip time to go, so that the next pass or the check after the loop doesn't find
        // an old one.
        advance(2.5);
    }
    // A call that names no school sends nothing: the next full call is the only one that reaches the server.
    const auto before = gatewayCalls("queryGradeAndClass");
    // One argument gives an id without a name, which is not enough to start a request.
    ASSERT_TRUE(pickSchool(page, {"42"}));
    ASSERT_TRUE(pickSchool(page, {"43", "第二小学"}));
    ASSERT_TRUE(waitForGatewayCalls("queryGradeAndClass", before + 1));
    // The last handler still replies with an error, so the full call ends in this tip. Waiting for
    // it before counting gives a stray request from the first call time to show up.
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("网络异常") != nullptr; }));
    EXPECT_EQ(gatewayCalls("queryGradeAndClass"), before + 1);
    EXPECT_EQ(servers.gateway.lastCall("queryGradeAndClass")->field("school_id"), "43");
}

TEST_F(JoinSchoolSearchTest, AnAddressEndingInUndefinedIsNotLoadedAndOthersGetTheBridgeAgain) {
    const auto page = openSearchPage();
    ASSERT_TRUE(page);
    const auto base = page->webView()->request()->url;

    // The refused link has to leave the current request as it was, so the page stays usable.
    ASSERT_FALSE(page->webView()->clickLink({.url = base + "?school=undefined"}));
    EXPECT_EQ(page->webView()->request()->url, base);

    ASSERT_TRUE(page->webView()->clickLink({.url = base + "?city=5"}));
    page->webView()->finishLoad();
    // A new load begins without the function, even though the page before it had one. It has to be
    // added again after the same delay, or schools on the new page could not be picked.
    EXPECT_FALSE(page->webView()->scriptContext()->hasFunction(ChooseJoinViewController::kSchoolBridgeName));
    advance(ChooseJoinViewController::kConfigDelay);
    EXPECT_TRUE(page->webView()->scriptContext()->hasFunction(ChooseJoinViewController::kSchoolBridgeName));
}

TEST(SmsCodePhoneMaskTest, HidesTheFourCharactersAfterTheFirstThreeWhateverTheLength) {
    struct Case {
        const char* phone;
        const char* shown;
    };
    // Four stars appear as soon as there is a fourth character, even if fewer than four are
    // hidden: 1381 and 1381234 look the same. The last case counts in UTF-16 units, two for each
    // emoji. The first three units cut the second emoji in half, the half is dropped, the next
    // four units are hidden, and 45 remains.
    const Case cases[] = {
        {"13812345678", "138****5678"},
        {"1381234", "138****"},
        {"13812", "138****"},
        {"1381", "138****"},
        {"138", "138"},
        {"", ""},
        {"😀😀12345", "😀****45"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(SmsCodeViewController::maskedPhone(test.phone), test.shown) << test.phone;
    }
}

}  // namespace
}  // namespace lumesca
