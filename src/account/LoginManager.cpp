/*
 * Runs a login from the verified account to the completion call. parsingWithDictionary fills the
 * manager, and startLogin sends the request with the password in its protected form. An accepted
 * reply is kept in succeedResult, from which the storing steps read, and the completion waits in
 * loginBlock until the contact fetch ends or the session expires. Whichever of the two comes first
 * takes the completion, so the other finds nothing to call.
 */
#include "account/LoginManager.h"

#include "account/RegisterModel.h"
#include "account/SavedPasswordDigest.h"
#include "account/UnansweredRegistrations.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/AccountScope.h"
#include "foundation/DES3Util.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/ValueText.h"
#include "platform/os/UserDefaults.h"

namespace lumesca {

namespace {

// A reply value that is absent, null or the empty text counts as missing.
std::optional<std::string> presentText(const nlohmann::json& reply, std::string_view key) {
    const std::string text = stringForKey(reply, key);
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// Used one by one, each when its own value is missing from the verify reply.
constexpr const char* kDefaultCityCode = "990100";
constexpr const char* kDefaultCityId = "11";
constexpr const char* kDefaultCityName = "北京";
constexpr const char* kLoginFailedText = "网络异常";

}  // namespace

std::shared_ptr<LoginManager> LoginManager::parsingWithDictionary(const nlohmann::json& verifyReply) {
    auto manager = std::make_shared<LoginManager>();
    // Each pair ties a reply key to the member that takes it, so a new text field needs only one
    // more pair.
    for (auto [key, field] : {std::pair{"parent_statu", &LoginManager::parent_statu},
                              std::pair{"teacher_statu", &LoginManager::teacher_statu},
                              std::pair{"is_first_install", &LoginManager::is_first_install},
                              std::pair{"user_role", &LoginManager::user_role},
                              std::pair{"create_date", &LoginManager::create_date},
                              std::pair{"audit_date", &LoginManager::audit_date},
                              std::pair{"user_type", &LoginManager::user_type}}) {
        (*manager).*field = stringForKey(verifyReply, key);
    }

    auto defaults = os::UserDefaults::standard();
    defaults->setObject("citycode", presentText(verifyReply, "citycode").value_or(kDefaultCityCode));
    auto cityId = presentText(verifyReply, "cityid");
    // For the city id "0" counts as missing too, so both "0" and an absent value store "11".
    defaults->setObject("cityid", cityId && *cityId != "0" ? *cityId : std::string(kDefaultCityId));
    defaults->setObject("cityname", presentText(verifyReply, "cityname").value_or(kDefaultCityName));

    // A real role overrides the reply's user_type: role "3" with type "1" gives "3", while role
    // "0" or an empty role leaves "1". This must follow the loop that fills both fields.
    if (!manager->user_role.empty() && manager->user_role != "0") {
        manager->user_type = manager->user_role;
    }
    return manager;
}

// login_type decides the form, so it must be set before this is called. An SMS code is encrypted;
// for any other type the password is sent as a digest.
std::string LoginManager::protectedPassword() const {
    if (login_type == kSmsCodeLogin) {
        return DES3Util::encrypt(password);
    }
    return passwordIsDigest_ ? digestOfSavedPassword(password) : SkolvaEncrypt::Skolvamd5(password);
}

// Empty for every type except the password login, so callers can store the result without checking
// the type themselves.
std::string LoginManager::storablePassword() const {
    return login_type == kPasswordLogin ? protectedPassword() : std::string();
}

void LoginManager::startLoginWithAccount_password_login_type_loginCompletion(const std::string& account,
                                                                             const std::string& password,
                                                                             const std::string& loginType,
                                                                             LoginCompletion completion) {
    this->account = account;
    this->password = password;
    login_type = loginType;
    // The completion is not called for an unknown type, so a caller must not wait for it.
    if (loginType != kPasswordLogin && loginType != kSmsCodeLogin) {
        return;
    }
    // The success callback holds this reference, which keeps the manager alive until the reply
    // even if the caller drops it.
    auto self = shared_from_this();
    HttpConnctionManager::sharedInstance()
        .loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
            account, protectedPassword(), loginType, user_type,
            [self, completion](const nlohmann::json& reply) {
                if (!isReplySuccess(reply)) {
                    if (completion) {
                        completion(false, replyRefusalText(reply));
                    }
                    return;
                }
                self->succeedResult = reply;
                // Must be set before setupLoginInfo, because the contact step started there ends
                // by taking it.
                self->loginBlock = completion;
                self->setupLoginInfo();
            },
            [completion](const ApiOperationPtr&, const ApiError&) {
                if (completion) {
                    completion(false, kLoginFailedText);
                }
            });
}

// The order counts. The earlier session is ended and the caches emptied before new data is
// written, saveChildrenInfo looks up KEY_REMOTEID, which saveLocalKeyValues sets, and
// saveLoginInfo stores the token before the requests at the end go out.
void LoginManager::setupLoginInfo() {
    // Nothing the earlier account asked for may land in this one's session.
    AccountScope::endForLogin();
    // A new session: the account a registration or password setting of this run was about is not
    // necessarily the one logging in, and nothing of this session may bill or name it.
    RegisterModel::shared().forgetAccount();
    // The number has a password that logs in: a registration of it whose answer was lost owes nothing, and
    // its password is not the one to offer again.
    UnansweredRegistrations::shared().forget(account);
    clearGeneralCaches();
    saveLocalKeyValues();
    saveChildrenInfo();
    saveAutoLoginInfo();
    saveLoginInfo();
    getCVContacts();
    getClassStatus();
    sendOTSAccount();
    sendThroughTrianAccount();
}

void LoginManager::finishLogin() {
    expiryWatch_.reset();
    // Taking the completion out before calling it leaves loginBlock empty, so a second ending does
    // nothing, and a new login started from inside the completion can set its own.
    if (auto completion = std::exchange(loginBlock, nullptr)) {
        completion(true, {});
    }
}

// Does nothing once finishLogin has run. What the steps before have stored stays in place; only
// the result reported to the caller is a failure.
void LoginManager::abandonExpiredLogin() {
    expiryWatch_.reset();
    if (auto completion = std::exchange(loginBlock, nullptr)) {
        LOG_INFO("the new session expired before its contact fetch ended; the login fails");
        completion(false, kLoginFailedText);
    }
}

}  // namespace lumesca
