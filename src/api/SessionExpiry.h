#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// Recognises the replies that say the session has expired and tells the app once per session token:
// every request made with an expired token is answered the same way, and one notice is enough. A new
// login's token may expire in its turn, even when the server hands out a token string it used before: an
// accepted login forgets the tokens already reported. A late reply to a request of an earlier session
// (logged out, or expired and replaced by a new login) says nothing about the running one: it ends nothing.
class SessionExpiry {
  public:
    // The codes of the two families of primitives.
    static bool isExpiredSigned(const nlohmann::json& reply);    // "ret" -500 or -1001
    static bool isExpiredUnsigned(const nlohmann::json& reply);  // "result" -10000
    // The push rebind and unbind calls must not log the user out when their token has gone stale.
    static bool isExemptPath(std::string_view url);

    // The token of the running session: the current-user record's, else the one in the user defaults.
    static std::string currentSessionToken();
    // The same for a login record's token the caller has just read.
    static std::string sessionTokenFor(std::optional<std::string> accessToken);

    // For the token the expired request carried: when it is the running session's, marks it expired
    // ("KEY_IS_OUTDEATE_TOKEN") and, the first time for this token, posts `TOKEN_OUTDATE` on the main loop
    // kNoticeDelay seconds later, unless the account running now has ended by then; any other token
    // changes nothing. Returns whether it scheduled the post.
    // Main thread (it reads the running session's token).
    bool expire(const std::string& sessionToken);
    // A login was accepted: the session it starts is told of its own expiry, whatever its token.
    void forgetReportedTokens();

    static constexpr double kNoticeDelay = 1.0;
    static constexpr const char* kNotificationName = "TOKEN_OUTDATE";
    static constexpr const char* kExpiredFlagKey = "KEY_IS_OUTDEATE_TOKEN";

  private:
    std::mutex mutex_;  // guards noticed_
    std::set<std::string, std::less<>> noticed_;
};

}  // namespace lumesca
