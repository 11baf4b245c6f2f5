// Every road that sets a password, then every way a later login reads the saved one: the login sends the
// password the server took, and a server that keeps passwords lets her in; a refused or failed setting
// leaves the saved account as it was.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "LoginFixture.h"
#include "account/ChangePwdViewController.h"
#include "account/GetPasswordViewController.h"
#include "account/HistoryUserView.h"
#include "account/LoggedInContainer.h"
#include "account/LoginButton.h"
#include "account/LoginNewController.h"
#include "account/LoginTextView.h"
#include "account/PasswordSettingCommands.h"
#include "account/RegisterModel.h"
#include "account/RegisterNewController.h"
#include "account/UnansweredRegistrations.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "screens/LaunchImageView.h"
#include "support/ScopedClassRegistration.h"
#include "support/UiDriver.h"

namespace lumesca::test {

// Stands in for the container a login pushes, which the frame's tests cover.
class PasswordRoadsContainer : public ui::ViewController, public LoggedInContainer {
  public:
    // Both setters drop their argument: the tests need this class only as a type that loggedIn()
    // can recognise on top of the stack.
    void setMainViewController(std::shared_ptr<ui::ViewController>) override {}
    void setLoginManager(std::shared_ptr<LoginManager>) override {}
};

namespace {

using nlohmann::json;

// The number whose password is set. The other number is a second saved account, there to show that
// the right one is picked, and the passwords all differ so that a wrong digest in a failure can be
// traced to its source.
constexpr const char* kRoadsNumber = "13800000021";
constexpr const char* kRoadsOtherNumber = "13800000022";
constexpr const char* kRoadsOldPassword = "old-secret1";
constexpr const char* kRoadsForgottenPassword = "forgotten-secret2";
constexpr const char* kRoadsNewPassword = "new-secret3";

// How the server answers the command that sets the password.
enum class RoadAnswer { Taken, Refused, Failed };

// The service as far as passwords go: it keeps the digest each number was told last and lets a login in only
// with it. Its handlers run on the server's threads.
class PasswordKeeper {
  public:
    // An empty digest is a valid entry and means a known number without a password. A number with
    // no entry is unknown to the service, and the handlers answer the two differently.
    void set(const std::string& number, const std::string& digest) {
        const std::lock_guard lock(mutex_);
        digests_[number] = digest;
    }
    // Returns a copy, so a handler can go on using the digest after the lock is released.
    std::optional<std::string> digestOf(const std::string& number) const {
        const std::lock_guard lock(mutex_);
        const auto found = digests_.find(number);
        return found == digests_.end() ? std::nullopt : std::optional(found->second);
    }
    // Stays in force until it is changed, unlike the lost answer, which is used up by one setting.
    void answerWith(RoadAnswer answer) {
        const std::lock_guard lock(mutex_);
        answer_ = answer;
    }
    // The next setting is taken, and its answer is lost on the way back: the connection is cut.
    void loseTheNextAnswer() {
        const std::lock_guard lock(mutex_);
        loseTheNextAnswer_ = true;
    }

    void serve(LoopbackApiServer& gateway, const std::shared_ptr<PasswordKeeper>& self,
               const json& acceptedLogin) {
        // Each handler that needs the keeper holds a shared pointer to it, so the keeper lives as
        // long as a server thread may still call it.
        gateway.onCommand("verifyAccount", [self](const ServerCall& call) {
            const auto digest = self->digestOf(call.field("account").value_or(""));
            if (!digest) {
                return ServerReply::encrypted({{"result", "1"},
                                               {"teacher_statu", "4"},
                                               {"parent_statu", "6"},
                                               {"user_role", "3"},
                                               {"user_type", "3"}});
            }
            // A stored digest and an empty one get the same reply except for is_first_install,
            // which is "0" for the empty one. The road that accepts the offer to set a password
            // starts from that reply.
            return ServerReply::encrypted({{"result", "1"},
                                           {"teacher_statu", "1"},
                                           {"parent_statu", "6"},
                                           {"user_role", "1"},
                                           {"user_type", "1"},
                                           {"is_first_install", digest->empty() ? "0" : "1"}});
        });
        gateway.onCommand("loginNew", [self, acceptedLogin](const ServerCall& call) {
            const auto digest = self->digestOf(call.field("account").value_or(""));
            // The empty digest is refused before the comparison, so an empty password cannot match
            // it. A request without the password field is refused too, because an empty optional
            // never equals a string.
            if (!digest || digest->empty() || call.field("password") != *digest) {
                return ServerReply::encrypted({{"result", "0"}, {"ret", "1"}, {"msg", "密码错误"}});
            }
            return ServerReply::encrypted(acceptedLogin);
        });
        gateway.onCommand("checkSMSCode", [](const ServerCall&) {
            return ServerReply::encrypted({{"result", "1"}});
        });
        // The SMS code is not compared, so the outcome depends on the chosen answer alone.
        gateway.onCommand("resetPassword", [self](const ServerCall& call) {
            return self->setting(call.field("account").value_or(""), call.field("password").value_or(""),
                                 "验证码错误");
        });
        gateway.onCommand("registerNew", [self](const ServerCall& call) {
            const std::string number = call.field("tel").value_or("");
            // A known number is refused before the chosen answer is looked at, even if it has no
            // password. This is what refuses the repeat after a lost answer. The lookup releases
            // the lock before setting() takes it; holding it across both would deadlock, as the
            // mutex is not recursive.
            if (self->digestOf(number)) {
                return ServerReply::encrypted({{"result", "0"}, {"msg", "该手机号已注册"}});
            }
            return self->setting(number, call.field("password").value_or(""), "注册失败");
        });
        gateway.onCommand("updatePassword", [self](const ServerCall& call) {
            // The request names no account that is read here, so the handler works on the one
            // number the tests change. The old password arrives as a digest and is compared with
            // the stored digest.
            if (call.field("oldPassword") != self->digestOf(kRoadsNumber)) {
                return ServerReply::encrypted({{"result", "0"}, {"msg", "原密码错误"}});
            }
            return self->setting(kRoadsNumber, call.field("newPassword").value_or(""), "原密码错误");
        });
    }

  private:
    // Locks for itself, so callers must not hold the mutex. Only the taken answer changes the
    // stored digest; a refusal replies with the caller's message, and a failure is an HTTP 500
    // without a message.
    ServerReply setting(const std::string& number, const std::string& digest, const std::string& refusal) {
        const std::lock_guard lock(mutex_);
        switch (answer_) {
            case RoadAnswer::Taken: {
                // Stored before the reply is built, so a lost answer leaves the server with the
                // new password while the phone hears nothing.
                digests_[number] = digest;
                auto reply = ServerReply::encrypted({{"result", "1"}, {"ret", "0"}, {"msg", "成功"}});
                // Reads and clears the flag in one step: one setting loses its answer, and the
                // next is answered in full.
                if (std::exchange(loseTheNextAnswer_, false)) {
                    reply.bodyHoldAfter = 0;
                    reply.cutAtHold = true;
                }
                return reply;
            }
            case RoadAnswer::Refused:
                return ServerReply::encrypted({{"result", "0"}, {"ret", "1"}, {"msg", refusal}});
            case RoadAnswer::Failed:
                break;
        }
        return ServerReply::httpError(500);
    }

    // Guards the three fields below, which the test thread writes while server threads read them.
    // It is mutable so that the const lookup can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, std::string> digests_;
    RoadAnswer answer_ = RoadAnswer::Taken;
    bool loseTheNextAnswer_ = false;
};

// Each road that sets a password on a screen, by the command it sends.
enum class PasswordRoad { ChangeScreen, Reset, OfferToSetFirst, Registration };
// How a later login reads the saved password.
enum class LaterLogin { PickedAtOnce, PickedOnTheNextLaunch, AutomaticOnTheNextLaunch };

struct PasswordRoadRow {
    PasswordRoad road;
    const char* name;
    const char* command;
    // Whether the road leaves an automatic login for the next launch to take.
    bool keepsAutomaticLogin;
};

// The last two rows keep no automatic login because arrive() leaves the other number's record
// there with the flag "0". The names are for failure messages; test names come from
// passwordRoadName().
const PasswordRoadRow kRoadRows[] = {
    {PasswordRoad::ChangeScreen, "the change screen", "updatePassword", true},
    {PasswordRoad::Reset, "获取密码?", "resetPassword", true},
    {PasswordRoad::OfferToSetFirst, "the offer to set a password first", "resetPassword", false},
    {PasswordRoad::Registration, "注册", "registerNew", false},
};

// What the phone keeps for the next login of the number.
struct RoadsSavedLogin {
    // Empty both when the number has no row and when its row has no password.
    std::string tableDigest;
    // JSON null when no record is saved. The record is taken whoever it belongs to, so a change to
    // the other number's record counts as well.
    json autoLoginRecord;
    std::optional<std::string> defaultsPassword;
    // Compares all three places, so one EXPECT_EQ notices a change in any of them.
    bool operator==(const RoadsSavedLogin&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, and a failed comparison then prints the
// values instead of raw bytes.
void PrintTo(const RoadsSavedLogin& saved, std::ostream* out) {
    *out << "table " << saved.tableDigest << ", record " << saved.autoLoginRecord.dump() << ", defaults "
         << saved.defaultsPassword.value_or("<none>");
}

class PasswordRoadsTest : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        // The UI state, the remembered registrations and the register model are shared by the
        // whole process, so what an earlier test left is cleared before this one begins.
        resetUi();
        UnansweredRegistrations::resetForTesting();
        RegisterModel::resetForTesting();
        // The accepted login answers with user 5001, the same id that saveAccount() writes to the
        // table.
        keeper->serve(gateway, keeper, loginReply("5001", json::array()));
        os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    }
    void TearDown() override {
        resetUi();
        UnansweredRegistrations::resetForTesting();
        RegisterModel::resetForTesting();
        LoginFixture::TearDown();
    }
    static void resetUi() {
        ui::Screen::main().reset();
        ui::ImageCatalog::shared().clear();
        ui::Keyboard::shared().reset();
        ui::Application::shared().reset();
    }

    // The login screen as a launch makes it: the root of the window's stack.
    std::shared_ptr<LoginNewController> launch() {
        // Closes the account a previous launch may have left open, so a second launch in the same
        // test starts as a new one would.
        AccountScope::end();
        auto screen = ui::ClassRegistry::shared().create<LoginNewController>("LoginNewController");
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return the screen.
        EXPECT_TRUE(screen);
        navigation = ui::make<ui::NavigationController>(screen);
        driver.setRoot(navigation);
        screen->view();
        // Waits out the shortest time the launch image stays up, so that callers can go on to the
        // form behind it.
        os::RunLoop::main().advance(LaunchImageView::kMinimumDisplaySeconds);
        // The helpers act on the screen of the latest launch; a pointer kept from an earlier
        // launch would name a screen outside the current stack.
        loginScreen = screen;
        return screen;
    }

    bool loggedIn() const {
        return navigation &&
               std::dynamic_pointer_cast<PasswordRoadsContainer>(navigation->topViewController());
    }

    // Gives null when the top screen is of another type, which lets callers use it both as a check
    // and as a wait condition. It needs a launch first, since the stack is dereferenced unchecked.
    template <typename Screen>
    std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }

    // The flag "1" lets the next launch log in by itself, and "0" only leaves the record. A failed
    // ASSERT here ends this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    static void saveAutoLogin(const std::string& number, const std::string& digest, const std::string& flag) {
        ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist({{"userName", number},
                                                        {"passWord", digest},
                                                        {"autoLogin", flag},
                                                        {"isLogined", "1"},
                                                        {"userType", "1"},
                                                        {"isSkolva", "0"}}));
    }
    static void saveAccount(const std::string& number, const std::string& digest) {
        ASSERT_TRUE(SqliteDataManager::sharedInstance().insertUserTB_withPassword_withUserId_withUserType(
            number, digest, "5001", "1"));
    }

    static RoadsSavedLogin savedLogin() {
        RoadsSavedLogin saved;
        // A failed query is read as an empty table, which leaves the digest empty.
        for (const auto& row : SqliteDataManager::sharedInstance().queryAllUser().value_or(json::array())) {
            if (row.value("userName", "") == kRoadsNumber) {
                saved.tableDigest = row.value("passWord", "");
            }
        }
        saved.autoLoginRecord = LoginUserUtil::getDicFromCurrentSavedUserPlist().value_or(json());
        saved.defaultsPassword = LoginUserUtil::pwdOfCurrentLoginer();
        return saved;
    }

    void typeNumberAndVerify() {
        ASSERT_TRUE(driver.type(loginScreen->accountView()->textField(), kRoadsNumber));
        // The login button works in two stages: the first press has the number verified, and a
        // later one sends the login. This helper stops between the two.
        ASSERT_TRUE(driver.tap(loginScreen->confrimButton()));
        ASSERT_TRUE(waitUntil([&] { return loginScreen->isAccountVerified(); }));
    }

    // The phone and the server as the road finds them, up to the screen that sets the password.
    void arrive(PasswordRoad road, LaterLogin later) {
        const std::string oldDigest = SkolvaEncrypt::Skolvamd5(kRoadsOldPassword);
        // Puts a second account in the history list, so picking the first row without looking at
        // the number could choose the wrong one.
        saveAccount(kRoadsOtherNumber, SkolvaEncrypt::Skolvamd5("others-secret4"));
        switch (road) {
            case PasswordRoad::ChangeScreen: {
                keeper->set(kRoadsNumber, oldDigest);
                saveAccount(kRoadsNumber, oldDigest);
                ASSERT_NO_FATAL_FAILURE(saveAutoLogin(kRoadsNumber, oldDigest, "1"));
                // The change screen needs an open account, so this road first lets the saved
                // record log in. The server and both saved places hold the old digest, and the
                // login is accepted.
                launch();
                ASSERT_TRUE(waitUntil([&] { return loggedIn(); })) << driver.dump();
                auto change =
                    ui::ClassRegistry::shared().create<ChangePwdViewController>("ChangePwdViewController");
                ASSERT_TRUE(change);
                navigation->pushViewController(change, false);
                // The fields are filled but nothing is sent; setThePassword() presses the button
                // once the server's answer has been chosen.
                change->oldPasswordInput()->setText(kRoadsOldPassword);
                change->newPasswordInput()->setText(kRoadsNewPassword);
                change->confirmPasswordInput()->setText(kRoadsNewPassword);
                return;
            }
            case PasswordRoad::Reset:
                // She set another password elsewhere and forgot it: the saved one no longer logs in.
                keeper->set(kRoadsNumber, SkolvaEncrypt::Skolvamd5(kRoadsForgottenPassword));
                saveAccount(kRoadsNumber, oldDigest);
                // The only road that arrives in two ways. With the flag "1" the launch sends the
                // old digest by itself, the server refuses it and the number is already verified.
                // With "0" the launch sends nothing, and the number has to be typed and verified
                // by hand.
                if (later == LaterLogin::AutomaticOnTheNextLaunch) {
                    ASSERT_NO_FATAL_FAILURE(saveAutoLogin(kRoadsNumber, oldDigest, "1"));
                    launch();
                    ASSERT_TRUE(waitUntil([&] { return driver.findByText("密码错误") != nullptr; }));
                    ASSERT_TRUE(loginScreen->isAccountVerified());
                    // Lets time pass after the refusal's message before the form is used again.
                    os::RunLoop::main().advance(2.0);
                } else {
                    ASSERT_NO_FATAL_FAILURE(saveAutoLogin(kRoadsNumber, oldDigest, "0"));
                    launch();
                    ASSERT_NO_FATAL_FAILURE(typeNumberAndVerify());
                }
                ASSERT_TRUE(driver.tap(loginScreen->getPasswordbutton()));
                ASSERT_NO_FATAL_FAILURE(proveTheNumber());
                return;
            case PasswordRoad::OfferToSetFirst:
                // An earlier login by SMS code saved the number without a password.
                keeper->set(kRoadsNumber, "");
                saveAccount(kRoadsNumber, "");
                ASSERT_NO_FATAL_FAILURE(
                    saveAutoLogin(kRoadsOtherNumber, SkolvaEncrypt::Skolvamd5("x-secret5"), "0"));
                // The record is the other number's and is not automatic, so the launch stops at
                // the form.
                launch();
                ASSERT_NO_FATAL_FAILURE(typeNumberAndVerify());
                // The offer appears once the number is verified as having no password. If it were
                // missing, this tap would fail the test here and not later in the recovery screen.
                ASSERT_TRUE(driver.tapText("好的")) << driver.dump();
                ASSERT_NO_FATAL_FAILURE(proveTheNumber());
                return;
            case PasswordRoad::Registration: {
                // The number was an account once; the service no longer knows it.
                saveAccount(kRoadsNumber, oldDigest);
                ASSERT_NO_FATAL_FAILURE(
                    saveAutoLogin(kRoadsOtherNumber, SkolvaEncrypt::Skolvamd5("x-secret5"), "0"));
                // The keeper is told nothing about the number, so the registration is not refused
                // as known. The old digest in the table is what a taken registration has to
                // replace.
                launch();
                loginScreen->registerClicked();
                const auto registration = top<RegisterNewController>();
                ASSERT_TRUE(registration);
                registration->phoneView()->setText(kRoadsNumber);
                registration->codeView()->setText("123456");
                registration->passwordView()->setText(kRoadsNewPassword);
                return;
            }
        }
    }

    // Does more than prove the number: it also fills in the new password, and leaves the last
    // press to setThePassword(). It expects the recovery screen to be on top.
    void proveTheNumber() {
        const auto recovery = top<GetPasswordViewController>();
        ASSERT_TRUE(recovery);
        ASSERT_TRUE(driver.type(recovery->codeView()->textField(), "4321"));
        ASSERT_TRUE(driver.tapText("下一步"));
        ASSERT_TRUE(waitUntil([&] { return recovery->isSettingNewPwd(); }));
        recovery->passwordView()->setText(kRoadsNewPassword);
    }

    // Sends the road's command and waits for the answer's end on the screen.
    void setThePassword(PasswordRoad road, RoadAnswer answer) {
        // Chosen just before the press, so everything arrive() did ran against the default answer.
        keeper->answerWith(answer);
        const bool taken = answer == RoadAnswer::Taken;
        switch (road) {
            case PasswordRoad::ChangeScreen: {
                ASSERT_TRUE(driver.tapText("确定"));
                // The change screen tells a refusal from a failure: the refusal shows the server's
                // text, the failure the screen's own.
                const char* shown = taken                           ? "修改成功"
                                    : answer == RoadAnswer::Refused ? "原密码错误"
                                                                    : "修改失败";
                ASSERT_TRUE(waitUntil([&] { return driver.findByText(shown) != nullptr; })) << driver.dump();
                // Lets what follows the message finish before the caller reads the saved login or
                // leaves the account.
                os::RunLoop::main().advance(1.0);
                return;
            }
            case PasswordRoad::Reset:
            case PasswordRoad::OfferToSetFirst: {
                ASSERT_TRUE(driver.tapText("确定"));
                // A taken reset is over when the login screen is back on top. An untaken one stays
                // where it is, so the message is the only sign that the answer has arrived.
                if (taken) {
                    ASSERT_TRUE(waitUntil([&] { return top<LoginNewController>() != nullptr; }));
                } else {
                    const char* shown = answer == RoadAnswer::Refused ? "验证码错误" : "网络异常";
                    ASSERT_TRUE(waitUntil([&] { return driver.findByText(shown) != nullptr; }));
                }
                return;
            }
            case PasswordRoad::Registration: {
                // Dereferenced without a check, so the registration form must still be on top, as
                // arrive() leaves it.
                ASSERT_TRUE(driver.tap(top<RegisterNewController>()->registerButton()));
                if (taken) {
                    ASSERT_TRUE(waitUntil([&] { return driver.findByText("现在订购") != nullptr; }));
                    // Declines the order offered after a registration. The login screen then
                    // verifies the number by itself, and the wait makes sure that has ended before
                    // a login is tried.
                    ASSERT_TRUE(driver.tapText("暂不"));
                    ASSERT_TRUE(waitUntil([&] { return loginScreen->isAccountVerified(); }));
                } else {
                    const char* shown = answer == RoadAnswer::Refused ? "注册失败" : "网络异常";
                    ASSERT_TRUE(waitUntil([&] { return driver.findByText(shown) != nullptr; }));
                }
                return;
            }
        }
    }

    // Picks the number from 历史帐号 and logs in with what it fills.
    void pickAndLogIn() {
        // The button inside the account field opens the history list.
        ASSERT_TRUE(driver.tap(loginScreen->accountView()->rightButton()));
        const auto list = driver.find<HistoryUserView>();
        ASSERT_TRUE(list);
        std::shared_ptr<ui::TableViewCell> picked;
        // The index in the data is also the table row, so the cell is fetched by it. If the number
        // is not listed, the cell stays null and the assertion below prints the screen.
        for (std::size_t row = 0; row < list->m_arrData().size(); ++row) {
            if (list->m_arrData()[row].value("userName", "") == kRoadsNumber) {
                picked = list->m_table()->cellForRow({0, static_cast<int>(row)});
            }
        }
        ASSERT_TRUE(picked) << driver.dump();
        ASSERT_TRUE(driver.tap(picked));
        // A number that is already verified needs one press, which logs in. Otherwise the first
        // press verifies and the second, below, logs in.
        if (!loginScreen->isAccountVerified()) {
            ASSERT_TRUE(driver.tap(loginScreen->confrimButton()));
            ASSERT_TRUE(waitUntil([&] { return loginScreen->isAccountVerified(); }));
        }
        // Returns as soon as the login is started; the caller waits for the request and its
        // result.
        ASSERT_TRUE(driver.tap(loginScreen->confrimButton()));
    }

    void logInLater(LaterLogin later) {
        if (AccountScope::isAccountOpen()) {
            // The change screen's road: she leaves the account (帐号切换) or the application (退出).
            if (later == LaterLogin::AutomaticOnTheNextLaunch) {
                AccountScope::leaveTheApplication();
            } else {
                AccountScope::leaveToLogin(AccountScope::Road::AccountSwitch);
            }
        }
        switch (later) {
            case LaterLogin::PickedAtOnce:
                // No new launch here, so the list is opened on the very screen that was there when
                // the password was set.
                ASSERT_TRUE(top<LoginNewController>());
                ASSERT_NO_FATAL_FAILURE(pickAndLogIn());
                return;
            case LaterLogin::PickedOnTheNextLaunch:
                launch();
                ASSERT_NO_FATAL_FAILURE(pickAndLogIn());
                return;
            case LaterLogin::AutomaticOnTheNextLaunch:
                // The launch alone has to send the login; nothing is typed or pressed.
                launch();
                return;
        }
    }

    std::size_t loginsSent() const {
        // Counts since the start of the test, including logins sent on the way to the road's
        // screen. Callers compare it with an earlier count.
        std::size_t count = 0;
        for (const auto& call : gateway.calls()) {
            count += call.command == "loginNew" ? 1 : 0;
        }
        return count;
    }

    // Shared and not a plain member, because the gateway's handlers keep their own references to
    // it.
    std::shared_ptr<PasswordKeeper> keeper = std::make_shared<PasswordKeeper>();
    UiDriver driver;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<LoginNewController> loginScreen;
    ScopedClassRegistration container_{"SideslipViewController",
                                       [] { return ui::make<PasswordRoadsContainer>(); }};
    ScopedClassRegistration tabRoot_{"MainTabBarViewController",
                                     [] { return ui::make<ui::ViewController>(); }};
};

// Every road's command is one the phone's table of password settings names.
TEST_F(PasswordRoadsTest, EveryRoadSendsACommandOfThePasswordTable) {
    // A road whose command is missing from the table fails here with its name, before the longer
    // tests fail for a less obvious reason.
    for (const PasswordRoadRow& row : kRoadRows) {
        EXPECT_TRUE(passwordSettingCommand(row.command)) << row.name;
    }
}

struct PasswordRoadsLaterLoginCase {
    // Points into kRoadRows, which has static storage, so it stays valid for the whole run.
    const PasswordRoadRow* road;
    LaterLogin later;
};

// Spelled like the enumerators because GoogleTest accepts only letters, digits and underscores in
// a test name. The empty string after the switch is reached only by a value outside the enum.
std::string passwordRoadsLaterLoginName(LaterLogin later) {
    switch (later) {
        case LaterLogin::PickedAtOnce:
            return "PickedAtOnce";
        case LaterLogin::PickedOnTheNextLaunch:
            return "PickedOnTheNextLaunch";
        case LaterLogin::AutomaticOnTheNextLaunch:
            return "AutomaticOnTheNextLaunch";
    }
    return {};
}

std::string passwordRoadName(PasswordRoad road) {
    switch (road) {
        case PasswordRoad::ChangeScreen:
            return "ChangeScreen";
        case PasswordRoad::Reset:
            return "Reset";
        case PasswordRoad::OfferToSetFirst:
            return "OfferToSetFirst";
        case PasswordRoad::Registration:
            return "Registration";
    }
    return {};
}

class PasswordRoadsLaterLoginTest : public PasswordRoadsTest,
                                    public ::testing::WithParamInterface<PasswordRoadsLaterLoginCase> {};

// Sets the password by one road, then logs in later by one way. The digest on the server is
// checked first, so a failure tells whether the setting or the later login went wrong.
TEST_P(PasswordRoadsLaterLoginTest, SendsThePasswordTheServerTookAndIsLetIn) {
    const PasswordRoadRow& row = *GetParam().road;
    const LaterLogin later = GetParam().later;
    ASSERT_NO_FATAL_FAILURE(arrive(row.road, later));
    ASSERT_NO_FATAL_FAILURE(setThePassword(row.road, RoadAnswer::Taken));
    const std::string newDigest = SkolvaEncrypt::Skolvamd5(kRoadsNewPassword);
    ASSERT_EQ(keeper->digestOf(kRoadsNumber), newDigest);
    // Taken after the password is set, because arriving may already have sent a login: the change
    // screen's road needs one to get in.
    const std::size_t logins = loginsSent();
    ASSERT_NO_FATAL_FAILURE(logInLater(later));
    ASSERT_TRUE(waitUntil([&] { return loginsSent() > logins; }));
    const auto sent = gateway.lastCall("loginNew");
    EXPECT_EQ(sent->field("account"), kRoadsNumber);
    // A digest other than the new one means that this way of logging in read a saved place the
    // road did not update.
    ASSERT_EQ(sent->field("password"), newDigest);
    EXPECT_TRUE(waitUntil([&] { return loggedIn(); })) << driver.dump();
    // Searches for the plain text; the digest may be on disk, since later logins are made from it.
    EXPECT_FALSE(sandboxContains(kRoadsNewPassword));
}

std::vector<PasswordRoadsLaterLoginCase> everyPasswordRoadsLaterLoginCase() {
    std::vector<PasswordRoadsLaterLoginCase> cases;
    for (const PasswordRoadRow& row : kRoadRows) {
        for (const LaterLogin later : {LaterLogin::PickedAtOnce, LaterLogin::PickedOnTheNextLaunch,
                                       LaterLogin::AutomaticOnTheNextLaunch}) {
            // Drops the automatic login for roads that leave none. Two roads have three later
            // logins and two have two, which makes ten cases.
            if (later != LaterLogin::AutomaticOnTheNextLaunch || row.keepsAutomaticLogin) {
                cases.push_back({&row, later});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, PasswordRoadsLaterLoginTest,
                         ::testing::ValuesIn(everyPasswordRoadsLaterLoginCase()),
                         [](const ::testing::TestParamInfo<PasswordRoadsLaterLoginCase>& info) {
                             // Gives names such as Reset_PickedAtOnce.
                             return passwordRoadName(info.param.road->road) + "_" +
                                    passwordRoadsLaterLoginName(info.param.later);
                         });

struct PasswordRoadsUntakenCase {
    const PasswordRoadRow* road;
    RoadAnswer answer;
};

class PasswordRoadsUntakenTest : public PasswordRoadsTest,
                                 public ::testing::WithParamInterface<PasswordRoadsUntakenCase> {};

TEST_P(PasswordRoadsUntakenTest, LeavesTheSavedAccountAsItWas) {
    const PasswordRoadRow& row = *GetParam().road;
    // The automatic way is asked for because of the reset road, the only one that looks at it: its
    // record then has the flag "1", so a login that could run by itself is at stake.
    ASSERT_NO_FATAL_FAILURE(arrive(row.road, LaterLogin::AutomaticOnTheNextLaunch));
    // Taken after arriving, since the arrival itself writes the table, the record and possibly the
    // defaults.
    const RoadsSavedLogin before = savedLogin();
    ASSERT_NO_FATAL_FAILURE(setThePassword(row.road, GetParam().answer));
    EXPECT_EQ(savedLogin(), before);
}

std::vector<PasswordRoadsUntakenCase> everyPasswordRoadsUntakenCase() {
    std::vector<PasswordRoadsUntakenCase> cases;
    for (const PasswordRoadRow& row : kRoadRows) {
        // Four roads with two answers each make eight cases, with names such as
        // Registration_Failed.
        for (const RoadAnswer answer : {RoadAnswer::Refused, RoadAnswer::Failed}) {
            cases.push_back({&row, answer});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, PasswordRoadsUntakenTest,
                         ::testing::ValuesIn(everyPasswordRoadsUntakenCase()),
                         [](const ::testing::TestParamInfo<PasswordRoadsUntakenCase>& info) {
                             return passwordRoadName(info.param.road->road) +
                                    (info.param.answer == RoadAnswer::Refused ? "_Refused" : "_Failed");
                         });

// A registration whose answer was lost is remembered with the password it asked, for a repeat refused as
// registered. Once the number has logged in, or its password was set anew, that password is not offered.
enum class AfterTheLostAnswer { LoggedInWithIt, PasswordSetAnew, PasswordSetAnewAndLoggedIn };

class PasswordRoadsLostRegistrationTest : public PasswordRoadsTest,
                                          public ::testing::WithParamInterface<AfterTheLostAnswer> {
  protected:
    // The tip is the text that ends the wait, so the caller states the expected outcome: the
    // network message for the lost answer, the server's refusal for the repeat.
    void registerTheNumber(const std::string& password, const std::string& tip) {
        loginScreen->registerClicked();
        const auto form = top<RegisterNewController>();
        ASSERT_TRUE(form);
        form->phoneView()->setText(kRoadsNumber);
        form->codeView()->setText("123456");
        form->passwordView()->setText(password);
        ASSERT_TRUE(driver.tap(form->registerButton()));
        ASSERT_TRUE(waitUntil([&] { return driver.findByText(tip) != nullptr; })) << driver.dump();
    }

    // Types no password: the form must already hold the right one. It leaves the account again
    // afterwards, because the test goes on from the login screen.
    void logInWithTheForm() {
        ASSERT_TRUE(driver.tap(loginScreen->confrimButton()));
        ASSERT_TRUE(waitUntil([&] { return loggedIn(); })) << driver.dump();
        AccountScope::leaveToLogin(AccountScope::Road::AccountSwitch);
        os::RunLoop::main().advance(2.0);
    }
};

TEST_P(PasswordRoadsLostRegistrationTest, ARepeatRefusedAsRegisteredStaysOnTheForm) {
    constexpr const char* kRegisteredPassword = "registered-secret6";
    saveAutoLogin(kRoadsOtherNumber, SkolvaEncrypt::Skolvamd5("x-secret5"), "0");
    launch();
    // Armed just before the registration, so this is the setting whose answer is lost.
    keeper->loseTheNextAnswer();
    ASSERT_NO_FATAL_FAILURE(registerTheNumber(kRegisteredPassword, "网络异常"));
    // The phone shows a network error, yet the server has the account. The rest of the test
    // depends on this difference.
    ASSERT_EQ(keeper->digestOf(kRoadsNumber), SkolvaEncrypt::Skolvamd5(kRegisteredPassword));
    os::RunLoop::main().advance(2.0);
    // Goes back from the form to the login screen, where the number is now verified as a known one
    // with a password.
    navigation->popViewController(false);

    ASSERT_NO_FATAL_FAILURE(typeNumberAndVerify());
    if (GetParam() == AfterTheLostAnswer::LoggedInWithIt) {
        ASSERT_TRUE(driver.type(loginScreen->passwordView()->textField(), kRegisteredPassword));
        ASSERT_NO_FATAL_FAILURE(logInWithTheForm());
    } else {
        // Both remaining ways set a new password through the reset. The one that also logs in
        // relies on the reset to have filled the form, and the server lets in only the new
        // password.
        ASSERT_TRUE(driver.tap(loginScreen->getPasswordbutton()));
        ASSERT_NO_FATAL_FAILURE(proveTheNumber());
        ASSERT_NO_FATAL_FAILURE(setThePassword(PasswordRoad::Reset, RoadAnswer::Taken));
        ASSERT_EQ(keeper->digestOf(kRoadsNumber), SkolvaEncrypt::Skolvamd5(kRoadsNewPassword));
        if (GetParam() == AfterTheLostAnswer::PasswordSetAnewAndLoggedIn) {
            ASSERT_NO_FATAL_FAILURE(logInWithTheForm());
        }
    }
    // Emptied so that the check below sees what the refused repeat puts there, not what was left
    // from the steps before.
    loginScreen->passwordView()->setText("");

    // Uses a third password, so the remembered one could reach the login screen only from the
    // record of unanswered registrations.
    ASSERT_NO_FATAL_FAILURE(registerTheNumber("another-secret7", "该手机号已注册"));
    EXPECT_TRUE(top<RegisterNewController>()) << "the refusal is the form's to show";
    EXPECT_NE(loginScreen->passwordView()->text(), kRegisteredPassword);
    // The record itself must be gone, not merely unused on this screen.
    EXPECT_EQ(UnansweredRegistrations::shared().passwordFor(kRoadsNumber), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, PasswordRoadsLostRegistrationTest,
                         ::testing::Values(AfterTheLostAnswer::LoggedInWithIt,
                                           AfterTheLostAnswer::PasswordSetAnew,
                                           AfterTheLostAnswer::PasswordSetAnewAndLoggedIn));

}  // namespace
}  // namespace lumesca::test
