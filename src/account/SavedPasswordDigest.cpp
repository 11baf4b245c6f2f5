#include "account/SavedPasswordDigest.h"

#include <nlohmann/json.hpp>

#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "platform/os/UserDefaults.h"

namespace lumesca {

namespace {

bool replaceAutoLoginDigest(const std::string& account, const std::string& digest) {
    auto record = LoginUserUtil::getDicFromCurrentSavedUserPlist();
    if (!record || !record->is_object() || record->value("userName", nlohmann::json()) != account) {
        return true;
    }
    (*record)["passWord"] = digest;
    return LoginUserUtil::saveUserToAutoPlist(*record);
}

bool replaceDefaultsDigest(const std::string& account, const std::string& digest) {
    if (LoginUserUtil::accountOfCurrentLoginer() != account || !LoginUserUtil::pwdOfCurrentLoginer()) {
        return true;
    }
    return os::UserDefaults::standard()->setObject("password", digest);
}

}  // namespace

bool replaceSavedPasswordDigest(const std::string& account, const std::string& digest) {
    if (account.empty()) {
        return false;
    }
    const bool table = sqliteADO::updateUserWithPassword_withName(digest, account);
    const bool autoLogin = replaceAutoLoginDigest(account, digest);
    const bool defaults = replaceDefaultsDigest(account, digest);
    return table && autoLogin && defaults;
}

}  // namespace lumesca
