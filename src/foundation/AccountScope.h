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
    // Ends the scope running now and empties what the account left behind (AccountLeftovers); a logout and
    // a login call it before anything else of theirs.
    static void end();

    bool isCurrent() const { return *this == current(); }
    bool operator==(const AccountScope&) const = default;

    // Runs `send`: the requests it sends are answered whatever account is current when their replies land,
    // for the few whose end must be seen whatever happens (a logout's own call).
    static void sendUnbound(const std::function<void()>& send);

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
