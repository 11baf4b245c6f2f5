#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace lumesca {

// The account a request was asked for, or a shared value written for. Each login and each logout on this
// phone starts a new scope. A reply is kept with the scope it was asked in and dropped once that account
// has left (the API client, the document library's client and the app's picture downloads do this for
// every request, and the chat kit for its own login session, so no callback has to), and a value screens share, kept with the scope that wrote it,
// reads as empty from then on: what an account leaves behind is cut when it leaves, not when its server
// answers. Main thread only.
class AccountScope {
  public:
    // The scope of the account logged in now.
    static AccountScope current();
    // Ends the scope running now, stops what the account runs and empties what it left behind
    // (AccountLeftovers); the road out below calls it before anything else of its own. The scope that
    // follows has nobody logged in.
    static void end();
    // A login was accepted: ends the scope running now as `end` does and opens the new account's.
    static void endForLogin();
    // Whether someone is logged in in the scope running now: a login opened it and no road has left it.
    // Before the first login, and after every road out, nobody is.
    static bool isAccountOpen();
    // The ways out of an account. Each keeps of the saved login what its own screen keeps (kRoads, in
    // AccountScopeRoads.cpp, is the one table of it).
    enum class Road {
        AccountSwitch,           // the side menu's 帐号切换, confirmed
        Logout,                  // the 我的 tab's 帐号切换, confirmed
        Exit,                    // 退出: the application ends
        Expiry,                  // 好 on 当前账户过期
        UsedElsewhere,           // 好 on 当前账户已在其它设备登录
        PopToLogin,              // "PoPToLogin": a flow asks the same person to log in again
        RegistrationDeclined,    // 暂不 on the plan offered after a registration
        RegisteredUnanswered,    // a registration whose answer was lost, its repeat refused as registered
        JoinedAfterRegistering,  // the end of a joining that followed a registration, nobody having
                                 // logged in since (a joining never logs its person out)
        FirstLaunchPagesDone,    // the first-launch pages left: their start button, or swiped past their last
    };
    // What a road does with the saved login's "autoLogin". A visitor's record is never theirs to change.
    enum class AutoLoginOnTheRoad { TurnedOff, KeptAsItIs };
    // What a road does with the saved account (the saved login's number and password, and the accounts the
    // login screen offers): the next login overwrites what it needs.
    enum class SavedAccountOnTheRoad { Kept };
    // Where the road leads once the account has ended.
    enum class RoadEnd { LoginScreen, ApplicationEnds };
    struct RoadRow {
        Road road;
        AutoLoginOnTheRoad autoLogin;
        SavedAccountOnTheRoad savedAccount;
        RoadEnd leadsTo;
    };
    static const RoadRow& row(Road road);

    // The one road back to the login screen, whoever takes it: ends the scope, which stops what the account
    // registered as running and empties what it left; does to the saved login what the road's row says;
    // forgets the session token; closes what the account put on the window (the screens it presented, its
    // alerts, pickers, sheets and full-window views) and pops the window's root stack to the login screen.
    // Nothing else pops to the login root, so no way out can leave part of an account behind.
    //
    // There is one login screen in the window: the launch makes it at the bottom of the root stack, and
    // every way to a login screen (the first-launch pages, a registration's end, every road out) comes back
    // to that one through here; none makes another, which would lie over it and take, or empty, what a
    // registration or a new password hands the login screen.
    //
    // `inTheNextScope` runs last, once the account has ended: what a screen that outlives the account (the
    // login screen) is handed then, and what it asks, belongs to the next scope.
    static void leaveToLogin(Road road, const std::function<void()>& inTheNextScope = {});
    // The road out of the application (退出): ends the scope and does to the saved login what its row says;
    // the window is left as it is for the application's closing.
    static void leaveTheApplication();
    // What a road that turns the automatic login off does to the saved login (the screens' account switches
    // name it resetAccountPlist): its "autoLogin" becomes "0". Before anyone has logged in on this phone
    // (its first-launch pages, a registration) there is no saved login to turn off, and none is made.
    static void turnOffSavedAutoLogin();

    bool isCurrent() const { return *this == current(); }

    // A delayed step of this account (a timer's, a posted notice's, an animation's completion): it does
    // nothing once the account has ended, whenever it fires, so that nothing an account started acts for
    // the login screen or for the next account.
    template <typename Step>
    auto bind(Step step) const {
        return [scope = *this, step = std::move(step)](auto&&... arguments) mutable {
            if (scope.isCurrent()) {
                step(std::forward<decltype(arguments)>(arguments)...);
            }
        };
    }
    bool operator==(const AccountScope&) const = default;

    // The requests answered whatever account is current when their replies land: each is the phone's own,
    // or writes its account's own record keyed by that account. This is the whole list; a request joins it
    // here, with why, and says which it is where it is sent.
    enum class Unbound {
        LaunchPicture,   // the splash picture's address and the picture: the phone's, shown at every launch
        VersionCheck,    // whether the installed build is the newest: a fact about the phone's app
        PasswordChange,  // the server took a new password: the saved digest of the account that changed it
                         // follows, under that account's number, or picking it later sends the old one
    };
    // Runs `send`: the requests it sends are answered whatever account is current when their replies land.
    static void sendUnbound(Unbound why, const std::function<void()>& send);

  private:
    // Ends the scope and does to the saved login what the road's row says.
    static void endBy(Road road);
    // Takes off the key window everything the account put on it (AccountScopeWindow.cpp), leaving the
    // login screen on top.
    static void closeTheAccountsWindow();

    explicit AccountScope(std::uint64_t session) : session_(session) {}

    std::uint64_t session_;
};

// Who a request's reply belongs to, taken when the request is sent: the account scope running then, or
// nobody inside AccountScope::sendUnbound. The clients ask `stillWanted()` on the main loop before they
// hand a reply, success or failure, to its callbacks.
class RequestOwner {
  public:
    static RequestOwner now();

    bool stillWanted() const { return !scope_ || scope_->isCurrent(); }
    // Whether the request was sent for an account, whose end then stops it; not when sent unbound.
    bool endsWithTheAccount() const { return scope_.has_value(); }

  private:
    explicit RequestOwner(std::optional<AccountScope> scope) : scope_(std::move(scope)) {}

    std::optional<AccountScope> scope_;
};

// A value screens share that belongs to the account that wrote it: in another account's scope it reads as
// the empty value it was made with.
template <typename T>
class AccountScoped {
  public:
    explicit AccountScoped(T empty) : empty_(empty), value_(std::move(empty)) {}

    const T& get() const { return scope_.isCurrent() ? value_ : empty_; }
    void set(T value) {
        value_ = std::move(value);
        scope_ = AccountScope::current();
    }

  private:
    T empty_;
    T value_;
    AccountScope scope_ = AccountScope::current();
};

}  // namespace lumesca
