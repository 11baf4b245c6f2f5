/*
 * Drives the change-password screen from the filled form to the stored result. The fixture logs an
 * account in, stores the old password's digest in each place where a login keeps it, and shows the
 * screen above a plain home screen. The tests then set the gateway's answer, tap the confirm
 * button and check the request, the stored digests and the screen on top. Two of them let the
 * reply arrive late, after the user has left the screen or another account has logged in. The last
 * ones cover forms that must not be sent and the icons beside the fields.
 */
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AccountGatewayFixture.h"
#include "account/ChangePwdViewController.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/sqliteADO.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "support/ReplyFence.h"
#include "support/UiDriver.h"

namespace lumesca {
namespace {

using nlohmann::json;

constexpr const char* kAccount = "13800000001";
constexpr const char* kOldPassword = "old-secret-1";
constexpr const char* kNewPassword = "new-secret-2";

class ChangePasswordTest : public test::AccountGatewayFixture {
  protected:
    void SetUp() override {
        // Must run before logInAs, because the base SetUp ends the account scope and resets the
        // stores.
        AccountGatewayFixture::SetUp();
        logInAs(kAccount, "1001");
        // The same old digest goes into the user defaults, the auto-login record and the account
        // table, so a test can tell afterwards which of them a change has reached.
        const std::string oldDigest = SkolvaEncrypt::Skolvamd5(kOldPassword);
        os::UserDefaults::standard()->setObject("password", oldDigest);
        ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist({{"userName", kAccount},
                                                        {"passWord", oldDigest},
                                                        {"autoLogin", "1"},
                                                        {"isLogined", "1"},
                                                        {"userType", "2"},
                                                        {"isSkolva", "0"}}));
        ASSERT_TRUE(
            sqliteADO::insertUserTB_withPassword_withUserId_withUserType(kAccount, oldDigest, "1001", "2"));

        screen = ui::ClassRegistry::shared().create<ChangePwdViewController>("ChangePwdViewController");
        ASSERT_TRUE(screen);
        navigation->pushViewController(screen, false);
    }

    void fill(const std::string& oldPassword, const std::string& newPassword,
              const std::string& confirmation) {
        screen->oldPasswordInput()->setText(oldPassword);
        screen->newPasswordInput()->setText(newPassword);
        screen->confirmPasswordInput()->setText(confirmation);
    }

    std::string savedTablePassword() const {
        const auto accounts = sqliteADO::queryAllUser();
        if (!accounts) {
            return "<none>";
        }
        for (const auto& row : *accounts) {
            if (row.value("userName", "") == kAccount) {
                return row.value("passWord", "");
            }
        }
        return "<none>";
    }

    // Declaration order matters: the navigation is built from home and the driver from the
    // navigation. With home at the bottom of the stack, seeing it on top means that the password
    // screen has closed.
    std::shared_ptr<ui::ViewController> home = ui::make<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation = ui::make<ui::NavigationController>(home);
    test::UiDriver driver{navigation};
    std::shared_ptr<ChangePwdViewController> screen;
};

TEST_F(ChangePasswordTest, AnAcceptedChangeStoresTheNewDigestEverywhereAndReturnsAfterOneSecond) {
    answerOnGateway("updatePassword", {{"result", "1"}, {"msg", "ok"}});
    fill(kOldPassword, kNewPassword, kNewPassword);
    ASSERT_TRUE(driver.tapText("确定"));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("修改成功") != nullptr; }));

    const auto call = servers.gateway.lastCall("updatePassword");
    ASSERT_TRUE(call);
    // The request and the stores are compared with digests, as the typed passwords themselves are
    // not what is sent.
    const std::string newDigest = SkolvaEncrypt::Skolvamd5(kNewPassword);
    EXPECT_EQ(call->field("newPassword"), newDigest);
    EXPECT_EQ(call->field("oldPassword"), SkolvaEncrypt::Skolvamd5(kOldPassword));
    EXPECT_EQ(call->token(), "token-1001");

    EXPECT_EQ(savedTablePassword(), newDigest);
    EXPECT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist()->value("passWord", ""), newDigest);
    EXPECT_EQ(LoginUserUtil::pwdOfCurrentLoginer(), newDigest);
    // Looks through the files of the sandbox for the typed texts; neither the new nor the old
    // password may be found in readable form.
    EXPECT_TRUE(filesHolding(kNewPassword).empty());
    EXPECT_TRUE(filesHolding(kOldPassword).empty());

    // The success message is up but the screen still stands; it closes only when the test moves
    // the clock on by one second.
    EXPECT_EQ(navigation->topViewController(), screen);
    advance(1.0);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(ChangePasswordTest, AChangeAcceptedAfterTheUserLeftStillStoresTheNewDigest) {
    test::ReplyFence replies;
    answerOnGateway("updatePassword", {{"result", "1"}, {"msg", "ok"}});
    fill(kOldPassword, kNewPassword, kNewPassword);
    ASSERT_TRUE(driver.tapText("确定"));
    // Back before the server answers: the screen is gone when the reply comes.
    navigation->popViewController(false);
    // The exchange empties `screen` and hands its reference to a temporary that dies with this
    // statement. A plain copy into the weak pointer would leave the fixture owning the screen, and
    // the reply would then find it alive.
    const std::weak_ptr<ChangePwdViewController> left = std::exchange(screen, nullptr);
    ASSERT_TRUE(left.expired());

    // There is no screen left to show a message, so the test waits for the reply itself and not
    // for a text.
    ASSERT_TRUE(replies.waitForEveryReply());
    ASSERT_TRUE(servers.gateway.lastCall("updatePassword"));
    const std::string newDigest = SkolvaEncrypt::Skolvamd5(kNewPassword);
    EXPECT_EQ(savedTablePassword(), newDigest);
    EXPECT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist()->value("passWord", ""), newDigest);
    EXPECT_EQ(LoginUserUtil::pwdOfCurrentLoginer(), newDigest);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(ChangePasswordTest, AChangeAcceptedAfterAnAccountSwitchStoresTheDigestForTheAccountThatChangedIt) {
    test::ReplyFence replies;
    // The gate is shared by the test and the handler: the reply is held back until the test opens
    // it, which fixes the order of request, account switch and answer.
    const auto acceptance = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("updatePassword", [acceptance](const test::ServerCall&) {
        auto reply = test::ServerReply::encrypted({{"result", "1"}, {"msg", "ok"}});
        reply.gate = acceptance;
        return reply;
    });
    fill(kOldPassword, kNewPassword, kNewPassword);
    ASSERT_TRUE(driver.tapText("确定"));
    // The request must have reached the gateway before the switch, or the test would not show a
    // change begun by the first account and answered under the second.
    ASSERT_TRUE(waitForGatewayCalls("updatePassword", 1));

    // 帐号切换 before the server answers, and another account saved on the phone logs in.
    AccountScope::leaveToLogin(AccountScope::Road::AccountSwitch);
    constexpr const char* kOtherAccount = "13900000002";
    // The second account gets a digest of its own in every place SetUp filled for the first, so a
    // digest written to the wrong account shows up as a difference.
    const std::string othersDigest = SkolvaEncrypt::Skolvamd5("others-secret-3");
    logInAs(kOtherAccount, "2002");
    os::UserDefaults::standard()->setObject("password", othersDigest);
    const json othersRecord{{"userName", kOtherAccount}, {"passWord", othersDigest}, {"autoLogin", "1"},
                            {"isLogined", "1"},          {"userType", "2"},          {"isSkolva", "0"}};
    ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist(othersRecord));
    ASSERT_TRUE(sqliteADO::insertUserTB_withPassword_withUserId_withUserType(kOtherAccount, othersDigest,
                                                                             "2002", "2"));
    acceptance->open();
    ASSERT_TRUE(replies.waitForEveryReply());

    // The table has a row for each account, so the change can still be stored for the one that
    // asked for it.
    EXPECT_EQ(savedTablePassword(), SkolvaEncrypt::Skolvamd5(kNewPassword)) << "the changed account's row";
    const auto accounts = sqliteADO::queryAllUser();
    ASSERT_TRUE(accounts);
    for (const auto& row : *accounts) {
        if (row.value("userName", "") == kOtherAccount) {
            EXPECT_EQ(row.value("passWord", ""), othersDigest) << "the other account's row";
        }
    }
    // The auto-login record now belongs to the second account. It is compared as a whole, so a
    // change to another of its fields would be noticed as well.
    EXPECT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist(), othersRecord);
    EXPECT_EQ(LoginUserUtil::pwdOfCurrentLoginer(), othersDigest);
    EXPECT_FALSE(driver.findByText("修改成功")) << "the next account hears nothing of it";
}

TEST_F(ChangePasswordTest, RefusalsAndFailuresKeepTheScreenAndTheStoredDigest) {
    const std::string oldDigest = SkolvaEncrypt::Skolvamd5(kOldPassword);
    struct Case {
        test::ServerReply reply;
        std::string shown;
    };
    // A refusal shows the message the server sent, while an HTTP error carries none and shows the
    // screen's own text.
    const Case cases[] = {
        {test::ServerReply::encrypted({{"result", "0"}, {"msg", "原密码错误"}}), "原密码错误"},
        {test::ServerReply::httpError(500), "修改失败"},
    };
    for (const Case& testCase : cases) {
        const std::string& shown = testCase.shown;
        SCOPED_TRACE(shown);
        servers.gateway.onCommand("updatePassword",
                                  [reply = testCase.reply](const test::ServerCall&) { return reply; });
        fill(kOldPassword, kNewPassword, kNewPassword);
        ASSERT_TRUE(driver.tapText("确定"));
        ASSERT_TRUE(waitUntil([&] { return driver.findByText(shown) != nullptr; }));
        // Twice the second after which an accepted change closes the screen, so a close that was
        // wrongly scheduled would have happened by now.
        advance(2.0);
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_EQ(savedTablePassword(), oldDigest);
        EXPECT_EQ(LoginUserUtil::pwdOfCurrentLoginer(), oldDigest);
    }
}

TEST_F(ChangePasswordTest, IncompleteFormsSendNothing) {
    struct Case {
        std::string oldPassword, newPassword, confirmation, message;
    };
    // Each row breaks one rule only: old password empty, new one empty, confirmation empty, and
    // last a confirmation that differs from the new password in its final letter. The messages
    // differ too, so one left over from an earlier row cannot satisfy the next.
    const Case cases[] = {
        {"", "abcdef", "abcdef", "旧密码不能为空！"},
        {"old", "", "abcdef", "新密码不能为空！"},
        {"old", "abcdef", "", "确认密码不能为空！"},
        {"old", "abcdef", "abcdeg", "两次输入的新密码不相同！"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.message);
        fill(testCase.oldPassword, testCase.newPassword, testCase.confirmation);
        ASSERT_TRUE(driver.tapText("确定"));
        // Looked up straight after the tap without running the loop, since the form is checked
        // before anything is sent.
        EXPECT_TRUE(driver.findByText(testCase.message));
        advance(1.5);
    }
    // Covers all four rows and all commands. The count starts from zero because SetUp stores its
    // login without asking the gateway.
    EXPECT_EQ(servers.gateway.callCount(), 0U);
}

TEST_F(ChangePasswordTest, OnlyTheFocusedFieldsIconLightsUp) {
    const int tags[] = {ChangePwdViewController::kOldPasswordTag, ChangePwdViewController::kNewPasswordTag,
                        ChangePwdViewController::kConfirmPasswordTag};
    const std::shared_ptr<ui::TextField> fields[] = {screen->oldPasswordInput(), screen->newPasswordInput(),
                                                     screen->confirmPasswordInput()};
    // Three focused fields with three icons each make nine checks. From the second round on they
    // also show that the icon lit before has gone back to its unlit picture.
    for (const auto& focused : fields) {
        // Called directly, as the text field would do on gaining focus, so the test does not
        // depend on a tap landing in the field.
        screen->textFieldDidBeginEditing(*focused);
        for (const int tag : tags) {
            const auto& image = screen->iconOfField(tag)->image();
            ASSERT_TRUE(image);
            EXPECT_EQ(image->name(), tag == focused->tag() ? "pwd_icon_on" : "pwd_icon_un");
        }
    }
}

}  // namespace
}  // namespace lumesca
