// The steps that store an accepted login, and the requests that follow it.

#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/SessionExpiry.h"
#include "contacts/ClassListRequest.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/GlobalData.h"
#include "foundation/LocalImageHelper.h"
#include "foundation/Log.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/os/Device.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/Cache.h"
#include "platform/sdk/ImageCache.h"
#include "screens/MainDataModel.h"
#include "vtrexpress/VTRExpressService.h"

namespace lumesca {

namespace {

// The saved-accounts list keeps the accounts used most recently.
constexpr std::size_t kSavedAccountLimit = 3;

// Gives null for a missing key and also when the value is no object, so lookups can be chained: if
// "data" is absent, asking the resulting null for "token" gives null again instead of throwing.
nlohmann::json valueOr(const nlohmann::json& dictionary, const char* key) {
    if (!dictionary.is_object()) {
        return nullptr;
    }
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nlohmann::json(nullptr) : *found;
}

}  // namespace

// Clears the shared caches as a whole, not by account, so it has to run before the new login's
// data is fetched.
void LoginManager::clearGeneralCaches() {
    sdk::Cache::shared().removeAll();
    sdk::ImageCache::shared().cleanDisk();
}

// Tries the carrier name first and falls back to the network code. A name that doesn't match with
// code "02" still gives true; with code "01", or with no code, it gives false.
bool LoginManager::checkTelmora() {
    const os::SimCarrier carrier = os::Device::current().carrier();
    // With none of the three values there is nothing to judge by, as on a device without a SIM.
    if (!carrier.carrierName && !carrier.mobileNetworkCode && !carrier.mobileCountryCode) {
        return false;
    }
    if (carrier.carrierName && carrier.carrierName->find("Telmora") != std::string::npos) {
        return true;
    }
    const auto& code = carrier.mobileNetworkCode;
    return code && (*code == "00" || *code == "02" || *code == "07");
}

// Writes the plain defaults of the session. It comes before saveChildrenInfo, which needs the user
// id under KEY_REMOTEID.
void LoginManager::saveLocalKeyValues() {
    const nlohmann::json data = valueOr(succeedResult, "data");
    auto defaults = os::UserDefaults::standard();
    defaults->setObject(IS_TELMORA, checkTelmora() ? "1" : "0");
    defaults->setObject("account", account);
    // Only the digest the server accepts is kept; an SMS code is never stored.
    defaults->setObject("password", storablePassword());
    defaults->setObject("ACCOUNT_TYPE", 1);
    defaults->setObject(KEY_REMOTEID, stringForKey(data, "userId"));
    // The school type stands at the top level of the reply, beside "data" and not inside it like
    // the user id.
    defaults->setObject(KEY_SCHOOLTYPE, valueOr(succeedResult, "schoolType"));
    defaults->setObject(KEY_LOGIN_ROLE, user_type);
    defaults->setObject(KEY_ORGIN, valueOr(data, "orgin"));
}

// Replaces the stored children of this parent with those in the reply and makes the first one
// current. Deleting first means that a child no longer in the reply doesn't linger.
void LoginManager::saveChildrenInfo() {
    auto& database = SqliteDataManager::sharedInstance();
    const std::string parentId = GlobalData::getDisk(KEY_REMOTEID);
    database.deleteUserChildrenInfo(parentId);

    const nlohmann::json data = valueOr(succeedResult, "data");
    const nlohmann::json students = valueOr(data, "studentData");
    // For a reply without a student list nothing is saved, and the current child below becomes
    // empty text, which also removes the choice left by an earlier account.
    if (students.is_array()) {
        for (const auto& student : students) {
            LoginUserChildrenInfoDTO child;
            child.encodeFromDictionary(student);
            // Set after the decoding so that the link to the parent comes from the logged-in user,
            // whatever the student entry holds.
            child.parentId = stringForKey(data, "userId");
            database.saveUserChildrenInfo(child);
        }
    }
    // Read back from the database, so which child is current follows the query's order and not
    // that of the reply.
    const auto children = database.queryUserChildrenInfo(parentId);
    const std::string firstChild =
        children.empty() || !children.front() ? std::string() : children.front()->childrenId;
    os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, firstChild);
}

void LoginManager::saveAutoLoginInfo() {
    // There is no storable password for an SMS-code login, and a record with an empty one could
    // not log in later.
    if (login_type == kSmsCodeLogin) {
        return;
    }
    LoginUserUtil::saveUserToAutoPlist({{"userName", account},
                                        {"passWord", storablePassword()},
                                        {"autoLogin", "1"},
                                        {"isLogined", "1"},
                                        {"userType", user_type},
                                        {"isSkolva", "0"}});
}

// Puts the token and user data where later code looks for them, then adds the account to the saved
// list and trims the list.
void LoginManager::saveLoginInfo() {
    const nlohmann::json data = valueOr(succeedResult, "data");
    GlobalData& global = GlobalData::getInstance();
    const nlohmann::json token = valueOr(data, "token");
    global.setParameter_forKey(token, GlobalData::kTokenKey);
    // Saved both in memory and on disk: the first serves this run, the second a later start.
    GlobalData::saveToDisk_forKey(token, GlobalData::kTokenKey);
    global.setParameter_forKey(data, "educationuserinfo");
    // The user record is written before LoginUserUtil::userId() is asked below, so that the saved
    // account gets the id of this login.
    LoginUserUtil::writeDictionaryToPlist(data);

    auto& database = SqliteDataManager::sharedInstance();
    database.insertUserTB_withPassword_withUserId_withUserType(account, storablePassword(),
                                                               LoginUserUtil::userId(), user_type);
    // Runs after the insert so that the new account counts towards the limit. With five saved
    // accounts the surplus is two, and entries 0 and 1 go. This relies on the query listing the
    // least recently used first.
    if (auto saved = database.queryAllUser();
        saved && saved->is_array() && saved->size() > kSavedAccountLimit) {
        const std::size_t surplus = saved->size() - kSavedAccountLimit;
        for (std::size_t index = 0; index < surplus; ++index) {
            database.deleteUserWithName(stringForKey((*saved)[index], "userName"));
        }
    }
    LocalImageHelper::createUploadFileInDocument();
}

// Ends the login once the contact request answers, whether or not it succeeded. The watch is set
// before the request so that an expiry during it is noticed. The request holds the manager
// strongly, which keeps it alive while waiting.
void LoginManager::getCVContacts() {
    auto self = shared_from_this();
    // An expired session answers neither callback below: the API client posts `TOKEN_OUTDATE` instead, which
    // the login screen does not hear, so without this the login would wait for ever.
    expiryWatch_ = os::NotificationCenter::defaultCenter().observe(
        SessionExpiry::kNotificationName, [weak = weak_from_this()](const os::Notification&) {
            // The manager owns this observer, so a strong reference here would form a cycle; a
            // manager that is already gone has no login to end.
            if (const auto manager = weak.lock()) {
                manager->abandonExpiredLogin();
            }
        });
    // A list that does not come now is asked again by the screens that need it.
    ClassListRequest::shared().ask([self](bool) { self->finishLogin(); });
}

// Runs beside the contact fetch without holding the login up. After a refusal or a failure the
// earlier hidden-group list stays as it is.
void LoginManager::getClassStatus() {
    HttpConnctionManager::sharedInstance().getClassStatus_failedBolck(
        [](const nlohmann::json& reply) {
            if (!isReplySuccess(reply)) {
                LOG_DEBUG("获取群组状态失败");
                return;
            }
            // An accepted reply without a proper list stores an empty array, so it clears the
            // earlier groups instead of keeping them.
            const nlohmann::json hidden = valueOr(reply, "list");
            MainDataModel::sharedInstance().setArrHideGroup(hidden.is_array() ? hidden
                                                                              : nlohmann::json::array());
        },
        [](const ApiOperationPtr&, const ApiError& error) {
            LOG_DEBUG("获取群组状态失败{}", error.message);
        });
}

void LoginManager::sendThroughTrianAccount() {
    // Type "3" reads the parent state and every other type the teacher state. With type "3" and
    // parent_statu "1" the action is "108004"; any other state, including an empty one, gives
    // "108003".
    const std::string& status = user_type == "3" ? parent_statu : teacher_statu;
    vtre::VTRExpressService::statisticsWithConfigure(
        {{"appId", "108"},
         {"actionId", status == "1" ? "108004" : "108003"},
         {"userId", LoginUserUtil::userId()},
         {"userType", user_type},
         {"province", "990000"},
         {"city", LoginUserUtil::citycodeOfCurrentLoginer().value_or("")}});
    vtre::VTRExpressService::logFlags(1);
}

}  // namespace lumesca
