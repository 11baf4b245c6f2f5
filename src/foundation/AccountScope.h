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
    // (AccountLeftovers); the road out below and a login call it before anything else of theirs.
    static void end();
    // The one road back to the login screen, whoever takes it (a logout, an account switch, an ended
    // session, a flow that asks the person to log in again): ends the scope, which stops what the account
    // registered as running and empties what it left; turns the saved login's automatic login off (not for
    // a visitor); forgets the session token; and pops the window's root stack to the login screen. Nothing
    // else pops to the login root, so no way out can leave part of an account behind.
    static void leaveToLogin();

    bool isCurrent() const { return *this == current(); }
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
