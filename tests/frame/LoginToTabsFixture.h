#pragma once

#include <functional>
#include <memory>
#include <string>

#include "MainTabBarFixture.h"

namespace lumesca {
class LoginNewController;
class RegisterNewController;
class SideslipViewController;
class XTNavigationController;
}  // namespace lumesca

namespace lumesca::test {

struct LoginRole {
    const char* name;
    const char* userType;
    const char* homeTab;
};

inline constexpr LoginRole kSideslipLoginTeacher{"teacher", "1", "MainViewController"};
inline constexpr LoginRole kSideslipLoginParent{"parent", "3", "MainParentViewController"};

// The real login screen at the root of the window's stack, and the logins it makes through the loopback
// gateway, as a person logs in with a password, up to the tab root in its side-menu container. The joining
// record starts as in a fresh run.
class LoginToTabsFixture : public MainTabBarFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The gateway answers the verification and the login of `role`, and the lists the tabs ask for first.
    void answerLogin(const LoginRole& role, const std::string& token = "tok-5001",
                     const std::string& userId = "5001", const std::string& userName = "王老师");

    // Makes the login screen the root of the window's stack, as a launch with no saved login does.
    void showTheLoginScreen();
    // The very first launch on a fresh phone: the login screen at the root, its first-launch pages over it.
    void showTheFirstLaunch();
    // A launch with no saved login, so that the account is typed afresh.
    std::shared_ptr<SideslipViewController> logIn();
    // Types the account over whatever the row holds, then the password, on the login screen showing now.
    std::shared_ptr<SideslipViewController> logInOnTheLoginScreen(const std::string& account,
                                                                  const std::string& password);

    std::shared_ptr<SideslipViewController> container() const;

    // 注册 on the login screen showing now: the registration form, once it shows.
    std::shared_ptr<RegisterNewController> openRegistration();
    // On the registration form: the number, a code and the password, then 注册.
    void submitRegistration(RegisterNewController& form, const std::string& number,
                            const std::string& password);

    // Runs the loop, the clock going on, until `done` holds (capped in real time).
    bool waitOnTheClock(const std::function<bool()>& done);

    // One line of a script, as the scripted finger does it (a tap goes to the view showing that text that a
    // finger reaches). Whether it succeeded.
    bool scripted(const std::string& line);
    // A back where a person gives one, as the scripted finger does it: a back arrow's tap, else the edge
    // swipe. Whether the screen answered.
    bool scriptedBack();

    // 帐号切换 on the 我的 tab, confirmed.
    void switchAccountOnTheMyTab(SideslipViewController& shown);

    std::shared_ptr<LoginNewController> loginScreen;
    std::shared_ptr<XTNavigationController> root;

  private:
    // The login screen the launch makes, as the root of the window's stack, with no saved login.
    void makeTheLoginScreen();
};

}  // namespace lumesca::test
