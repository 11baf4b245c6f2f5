/*
 * Holds the session on two sides: lasting values go through os::UserDefaults, and values of the
 * current run sit in fields guarded by mutex_. The static disk methods need neither the instance
 * nor its lock, and the token and user id accessors are thin wrappers over them. The login flag
 * crosses both sides: setIsHasLogin writes the store, and getHasLogin brings the stored value into
 * the field that isHasLogin reads.
 */
#include "foundation/GlobalData.h"

#include "foundation/ValueText.h"
#include "platform/os/UserDefaults.h"

namespace lumesca {

GlobalData& GlobalData::getInstance() {
    static GlobalData instance;
    return instance;
}

GlobalData::GlobalData() = default;

bool GlobalData::getHasLogin() {
    // The store is read before the lock is taken, so other threads using the fields do not wait
    // for it.
    const auto standard = os::UserDefaults::standard();
    const bool hasLogin =
        standard->object(kLoginTagKey).has_value() && standard->integerForKey(kLoginTagKey) != 0;
    std::lock_guard guard(mutex_);
    isHasLogin_ = hasLogin;
    return hasLogin;
}

void GlobalData::setIsHasLogin(bool hasLogin) {
    const auto standard = os::UserDefaults::standard();
    standard->setObject(kLoginTagKey, hasLogin ? 1 : 0);
    standard->synchronize();
}

std::uint64_t GlobalData::accountSession() const {
    std::lock_guard guard(mutex_);
    return accountSession_;
}

bool GlobalData::accountSessionLoggedIn() const {
    std::lock_guard guard(mutex_);
    return accountSessionLoggedIn_;
}

void GlobalData::startNextAccountSession(bool loggedIn) {
    std::lock_guard guard(mutex_);
    // The number moves on at each start, so a caller that saved it can tell by comparing whether
    // the same session is still running.
    ++accountSession_;
    accountSessionLoggedIn_ = loggedIn;
}

int GlobalData::unboundSendDepth() const {
    std::lock_guard guard(mutex_);
    return unboundSendDepth_;
}

void GlobalData::changeUnboundSendDepth(int change) {
    std::lock_guard guard(mutex_);
    // The change is signed: +1 followed by -1 restores the depth. No lower bound is enforced here.
    unboundSendDepth_ += change;
}

// Until getHasLogin has run once this is false, even when the store says someone is logged in.
bool GlobalData::isHasLogin() const {
    std::lock_guard guard(mutex_);
    return isHasLogin_;
}

std::optional<nlohmann::json> GlobalData::parameterForKey(const std::string& key) const {
    std::lock_guard guard(mutex_);
    const auto found = globalDictionary_.find(key);
    if (found == globalDictionary_.end()) {
        return std::nullopt;
    }
    // Returns a copy, which stays usable after the lock is released. A stored JSON null comes back
    // as a value holding null, unlike a missing key.
    return *found;
}

void GlobalData::setParameter_forKey(std::optional<nlohmann::json> value, const std::string& key) {
    std::lock_guard guard(mutex_);
    // Only an absent optional removes the key; a JSON null is stored like other values.
    if (value) {
        globalDictionary_[key] = std::move(*value);
    } else {
        globalDictionary_.erase(key);
    }
}

nlohmann::json GlobalData::globalDictionary() const {
    std::lock_guard guard(mutex_);
    return globalDictionary_;
}

void GlobalData::setGlobalDictionary(nlohmann::json dictionary) {
    std::lock_guard guard(mutex_);
    // The map has to stay an object, because setting or erasing by key throws on a JSON array or
    // text. Other kinds of value therefore become an empty object.
    globalDictionary_ = dictionary.is_object() ? std::move(dictionary) : nlohmann::json::object();
}

std::string GlobalData::getAccessToken() const {
    return getDisk(kTokenKey);
}

std::string GlobalData::getUserID() const {
    return getDisk(kUserIdKey);
}

void GlobalData::setAccessToken(const std::string& token) {
    saveToDisk_forKey(token, kTokenKey);
}

void GlobalData::setUserID(const std::string& userId) {
    saveToDisk_forKey(userId, kUserIdKey);
}

std::string GlobalData::getDisk(const std::string& key) {
    // A missing value and a stored empty text look the same to the caller, and so to users of
    // getAccessToken and getUserID.
    return os::UserDefaults::standard()->stringForKey(key).value_or(std::string());
}

void GlobalData::saveToDisk_forKey(const nlohmann::json& value, const std::string& key) {
    const auto standard = os::UserDefaults::standard();
    standard->setObject(key, value);
    standard->synchronize();
}

void GlobalData::removeDiskDict(const std::string& key) {
    os::UserDefaults::standard()->removeObjectForKey(key);
}

std::optional<nlohmann::json> GlobalData::getDiskDictionary(const nlohmann::json& key) {
    return os::UserDefaults::standard()->object(textForm(key));
}

// Writes only to the standard defaults and leaves globalDictionary_ alone. The key comes first
// here, the reverse of saveToDisk_forKey.
void GlobalData::saveToDisk_andDictionary(const std::string& key, const nlohmann::json& value) {
    saveToDisk_forKey(value, key);
}

void GlobalData::setObject_forKey_withUser(const nlohmann::json& value, const std::string& key,
                                           const std::string& user) {
    const auto store = userDefaults(user);
    store->setObject(key, value);
    store->synchronize();
}

std::optional<nlohmann::json> GlobalData::objectForKey_withUser(const std::string& key,
                                                                const std::string& user) {
    return userDefaults(user)->object(key);
}

std::shared_ptr<os::UserDefaults> GlobalData::userDefaults(const std::string& user) {
    return os::UserDefaults::suite(user);
}

}  // namespace lumesca
