#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/LoginKeys.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

// Carries one login from the verified account to the stored session: sends "loginNew", and on an accepted
// reply stores what the rest of the client reads about the logged-in user (defaults, token, current-user
// record, auto-login record, saved accounts, children, class contacts), starts the new-message poll and
// records the login's statistics event.
//
// Secrets: only the digest sent to the server is ever stored, and an SMS code never is. A caller that
// holds a saved password (auto-login, a saved account picked from the list) marks it with
// setPasswordIsDigest(true) so that a saved digest is sent as it is, not hashed again; a password that an
// earlier build saved as typed is still hashed.
class LoginManager : public std::enable_shared_from_this<LoginManager> {
  public:
    // (success, message): the server's "msg" or "网络异常" on failure, empty on success.
    using LoginCompletion = std::function<void(bool success, const std::string& message)>;

    static constexpr const char* kPasswordLogin = "1";
    static constexpr const char* kSmsCodeLogin = "2";

    // A manager for the account a "verifyAccount" reply describes; writes the reply's city to the defaults.
    static std::shared_ptr<LoginManager> parsingWithDictionary(const nlohmann::json& verifyReply);

    // Password login ("1") or SMS-code login ("2"); any other type only keeps the three values. The
    // completion runs once on the main thread: refused or failed at once, succeeded after the class contact
    // fetch has ended, whatever its outcome. A session that expires before that fetch ends (the API client
    // then calls no callback and posts `TOKEN_OUTDATE`) ends the login as failed with "网络异常".
    void startLoginWithAccount_password_login_type_loginCompletion(const std::string& account,
                                                                   const std::string& password,
                                                                   const std::string& loginType,
                                                                   LoginCompletion completion);

    // The steps that store an accepted login, in the order setupLoginInfo runs them.
    void setupLoginInfo();
    void saveLocalKeyValues();
    static bool checkTelmora();
    void saveChildrenInfo();
    void saveAutoLoginInfo();
    void saveLoginInfo();
    void getCVContacts();
    void getClassStatus();
    void sendOTSAccount() {}
    void sendThroughTrianAccount();

    // What is sent as "password": the digest of a typed or saved password (a saved digest as it is), or
    // the encrypted SMS code.
    std::string protectedPassword() const;
    // What may be stored for this login: the digest of a password login, nothing for an SMS-code login.
    std::string storablePassword() const;

    void setPasswordIsDigest(bool isDigest) { passwordIsDigest_ = isDigest; }
    bool passwordIsDigest() const { return passwordIsDigest_; }

    // Fields of the verify reply.
    std::string parent_statu;
    std::string teacher_statu;
    std::string is_first_install;
    std::string user_role;
    std::string create_date;
    std::string audit_date;
    std::string user_type;
    // Fields of the login call.
    std::string account;
    std::string password;
    std::string login_type;
    nlohmann::json succeedResult;
    LoginCompletion loginBlock;

  private:
    static void clearGeneralCaches();
    void finishLogin();
    void abandonExpiredLogin();

    bool passwordIsDigest_ = false;
    // Listens for the session's expiry while the login waits for its contact fetch.
    os::ObserverToken expiryWatch_;
};

}  // namespace lumesca
