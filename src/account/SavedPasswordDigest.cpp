/*
 * Replaces saved passwords by digests in three separate stores, either for one account with a
 * given digest or for old values found on the device. A helper with nothing to change reports
 * true, so a store without a matching value does not spoil the combined result. The test for the
 * digest form decides which old values are hashed, which keeps a digest from being hashed again.
 */
#include "account/SavedPasswordDigest.h"

#include <nlohmann/json.hpp>

#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/StringValidation.h"
#include "foundation/sqliteADO.h"
#include "platform/os/UserDefaults.h"

namespace lumesca {

namespace {

// No record, a record of another account or one without userName is left alone and counts as
// success.
bool replaceAutoLoginDigest(const std::string& account, const std::string& digest) {
    auto record = LoginUserUtil::getDicFromCurrentSavedUserPlist();
    if (!record || !record->is_object() || record->value("userName", nlohmann::json()) != account) {
        return true;
    }
    (*record)["passWord"] = digest;
    return LoginUserUtil::saveUserToAutoPlist(*record);
}

bool replaceDefaultsDigest(const std::string& account, const std::string& digest) {
    // The key carries no account name of its own, so the current login account decides whose
    // password it is.
    if (LoginUserUtil::accountOfCurrentLoginer() != account || !LoginUserUtil::pwdOfCurrentLoginer()) {
        return true;
    }
    return os::UserDefaults::standard()->setObject("password", digest);
}

bool needsDigest(const std::string& saved) {
    return !saved.empty() && !isPasswordDigest(saved);
}

bool upgradeAutoLoginRecord() {
    auto record = LoginUserUtil::getDicFromCurrentSavedUserPlist();
    if (!record || !record->is_object()) {
        return true;
    }
    const std::string saved = stringForKey(*record, "passWord");
    if (!needsDigest(saved)) {
        return true;
    }
    (*record)["passWord"] = SkolvaEncrypt::Skolvamd5(saved);
    return LoginUserUtil::saveUserToAutoPlist(*record);
}

bool upgradeSavedAccounts() {
    auto& database = SqliteDataManager::sharedInstance();
    // The rows are committed together: one that cannot be replaced returns before the commit. With
    // three typed passwords and a failure on the second, the first is not committed either.
    SqliteDataManager::Transaction transaction(database);
    const auto accounts = database.queryAllUser();
    if (!transaction.active() || !accounts) {
        return false;
    }
    for (const auto& row : *accounts) {
        const std::string saved = stringForKey(row, "passWord");
        if (needsDigest(saved) &&
            !database.replaceUserPassword(stringForKey(row, "userName"), SkolvaEncrypt::Skolvamd5(saved))) {
            return false;
        }
    }
    return transaction.commit();
}

bool upgradeDefaultsPassword() {
    const auto saved = LoginUserUtil::pwdOfCurrentLoginer();
    if (!saved || !needsDigest(*saved)) {
        return true;
    }
    return os::UserDefaults::standard()->setObject("password", SkolvaEncrypt::Skolvamd5(*saved));
}

}  // namespace

bool replaceSavedPasswordDigest(const std::string& account, const std::string& digest) {
    // An empty name owns no saved password, so it is refused before a store is touched.
    if (account.empty()) {
        return false;
    }
    // Each result is taken before they are combined, so a failure in one store does not keep the
    // next from being tried.
    const bool table = sqliteADO::updateUserWithPassword_withName(digest, account);
    const bool autoLogin = replaceAutoLoginDigest(account, digest);
    const bool defaults = replaceDefaultsDigest(account, digest);
    return table && autoLogin && defaults;
}

bool isPasswordDigest(std::string_view saved) {
    return StringValidation::isValidateWithRegex(saved, "[0-9A-F]{32}");
}

std::string digestOfSavedPassword(const std::string& saved) {
    return needsDigest(saved) ? SkolvaEncrypt::Skolvamd5(saved) : saved;
}

bool upgradeSavedPasswords() {
    const bool autoLogin = upgradeAutoLoginRecord();
    const bool table = upgradeSavedAccounts();
    const bool defaults = upgradeDefaultsPassword();
    return autoLogin && table && defaults;
}

}  // namespace lumesca
