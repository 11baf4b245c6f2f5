/*
 * Answers questions about the logged-in user from three stores. The current-user record holds the
 * flattened login reply, the saved-login record holds what automatic login needs, and the user
 * defaults hold flags and tokens, some of them under keys that begin with a user or chat id.
 * Getters read the store again at each call, so a written change shows at the next read. Reading a
 * missing record gives an empty one without making a file; the path functions used for writing do
 * make it.
 */
#include "foundation/LoginUserUtil.h"

#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "foundation/GlobalData.h"
#include "foundation/Log.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/ValueText.h"
#include "platform/os/BoundedJson.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "platform/os/UserDefaultsConversions.h"

namespace lumesca {
namespace {

// A record file in Documents, made an empty record first when it is missing.
std::filesystem::path ensureRecordFile(const char* name) {
    const auto path = os::Sandbox::documents() / name;
    std::error_code error;
    if (!std::filesystem::exists(path, error) &&
        !os::PropertyList::writeFile(path, nlohmann::json::object())) {
        // The path is returned even after a failure, so callers learn of trouble from their own
        // write.
        LOG_ERROR("cannot create the record {}", path.string());
    }
    return path;
}

std::optional<nlohmann::json> readRecordFile(const std::filesystem::path& path) {
    // Nothing for a file that cannot be read as well as for a list whose root is not a dictionary.
    const auto list = os::PropertyList::readFile(path);
    if (!list || !list->is_object()) {
        return std::nullopt;
    }
    return nlohmann::json(*list);
}

// A record as it is read: one never written reads as the empty record, without making its file. Every
// launch reads both records before anyone logs in, and making them then would wait on the disk for nothing.
std::optional<nlohmann::json> readRecordOrEmpty(const char* name) {
    const auto path = os::Sandbox::documents() / name;
    if (auto record = readRecordFile(path)) {
        return record;
    }
    std::error_code error;
    // Only a file known to be absent reads as empty. One that exists but cannot be read, or whose
    // presence cannot be determined, gives nothing, so callers can tell the two apart.
    if (!std::filesystem::exists(path, error) && !error) {
        return nlohmann::json::object();
    }
    return std::nullopt;
}

// A missing record and a missing key look the same to the caller; the value returned is a copy.
std::optional<nlohmann::json> valueInRecord(const std::optional<nlohmann::json>& record,
                                            std::string_view key) {
    if (!record) {
        return std::nullopt;
    }
    const auto found = record->find(key);
    if (found == record->end()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<nlohmann::json> currentUserValue(std::string_view key) {
    return valueInRecord(LoginUserUtil::readDictionartFromPlist(), key);
}

std::optional<nlohmann::json> savedLoginValue(std::string_view key) {
    return valueInRecord(LoginUserUtil::getDicFromCurrentSavedUserPlist(), key);
}

std::optional<std::string> currentUserText(std::string_view key) {
    const auto value = currentUserValue(key);
    return value ? os::defaults::textOf(*value) : std::nullopt;
}

std::optional<std::string> standardText(const std::string& key) {
    return os::UserDefaults::standard()->stringForKey(key);
}

bool standardTextIsOne(const std::string& key) {
    // A key that is not set compares unequal to "1", so these flags are off by default.
    return standardText(key) == "1";
}

// The key carries the user id, so each account on the device has its own tip state: user 42 has
// "42+KEY_LATTICE_TIP".
std::string latticeTipKey() {
    return LoginUserUtil::userId() + "+KEY_LATTICE_TIP";
}

// The saved-login record as the log may show it: the password hidden.
std::string loggableSavedLogin(nlohmann::json record) {
    // The record came in by value, so masking leaves the caller's copy alone.
    if (const auto password = record.find("passWord"); password != record.end() && password->is_string()) {
        *password = logging::maskSecret(password->get<std::string>());
    }
    // Invalid UTF-8 is replaced; the default handler would throw, and a log line must not do that.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string LoginUserUtil::userId() {
    const auto value = currentUserValue("userId");
    return value ? textForm(*value) : std::string();
}

// Zero stands for nobody logged in, where `userId` gives empty text.
std::int64_t LoginUserUtil::loginUserId() {
    const auto value = currentUserValue("userId");
    return value ? os::defaults::integerOf(*value) : 0;
}

std::string LoginUserUtil::userType() {
    const auto value = currentUserValue("userType");
    return fmt::format("{}", value ? os::defaults::integerOf(*value) : 0);
}

bool LoginUserUtil::isTeacher() {
    const auto value = currentUserValue("userType");
    // Type 1 is a teacher; without a record the answer is false.
    return value && os::defaults::integerOf(*value) == 1;
}

std::optional<std::string> LoginUserUtil::nameOfCurrentLoginer() {
    return currentUserText("userName");
}

std::optional<std::string> LoginUserUtil::credit() {
    return currentUserText("userName");
}

std::optional<std::string> LoginUserUtil::accessToken() {
    return currentUserText("token");
}

std::string LoginUserUtil::extend() {
    return SkolvaEncrypt::extendDES(accessToken().value_or(std::string()));
}

std::string LoginUserUtil::imageOfUserWith(std::string_view) {
    const auto value = currentUserValue("avatar");
    return value ? textForm(*value) : std::string();
}

// Turns the empty text of `imageOfUserWith` into nothing, so callers have one test for a missing
// picture.
std::optional<std::string> LoginUserUtil::headUrl() {
    std::string avatar = imageOfUserWith();
    if (avatar.empty()) {
        return std::nullopt;
    }
    return avatar;
}

std::string LoginUserUtil::childrenId() {
    const auto studentData = currentUserValue("studentData");
    std::optional<nlohmann::json> children;
    // `writeDictionaryToPlist` stores nested values as JSON text, so the list normally has to be
    // parsed again here; a real array is accepted too.
    if (studentData && studentData->is_string()) {
        children = parseJSONStringToNSDictionaryMethod(studentData->get<std::string>());
    } else if (studentData && studentData->is_array()) {
        children = studentData;
    }
    // Only the first child counts: [{"id":7},{"id":8}] gives the id 7. The checks must come before
    // `front()`, which is undefined on an empty array.
    if (!children || !children->is_array() || children->empty() || !children->front().is_object()) {
        return {};
    }
    const auto id = children->front().find("id");
    return id == children->front().end() || id->is_null() ? std::string() : textForm(*id);
}

// A teacher's chat id is the "id" of the current-user record; other users have theirs in the
// standard defaults. `imToken` and `mdSign` build their keys from it, so a changed id also changes
// which token and sign are found.
std::string LoginUserUtil::loginIdToIm() {
    if (isTeacher()) {
        return currentUserText("id").value_or(std::string());
    }
    return standardText("KEY_LOGINID_IMTOKEN").value_or(std::string());
}

std::string LoginUserUtil::imToken() {
    return standardText(loginIdToIm() + "+IM_TOKEN").value_or(std::string());
}

std::string LoginUserUtil::mdSign() {
    // "-1" marks that no sign is stored for this chat id.
    return standardText(loginIdToIm() + "+KEY_IM_MDSIGN").value_or("-1");
}

bool LoginUserUtil::isVisitor() {
    return standardTextIsOne("isVisitor");
}

void LoginUserUtil::setIsVisitor(bool visitor) {
    const auto standard = os::UserDefaults::standard();
    standard->setObject("isVisitor", visitor ? "1" : "0");
    standard->synchronize();
}

bool LoginUserUtil::isRegister() {
    const auto origin = os::UserDefaults::standard()->object("KEY_ORGIN");
    return origin && textForm(*origin) == "1";
}

bool LoginUserUtil::isShowLatticeTip() {
    const auto standard = os::UserDefaults::standard();
    const std::string key = latticeTipKey();
    // The tip shows until `CancelLatticeTip` stores "1" for this user; a key not yet set counts as
    // not cancelled.
    return !standard->object(key) || standard->stringForKey(key) == "0";
}

void LoginUserUtil::CancelLatticeTip() {
    const auto standard = os::UserDefaults::standard();
    standard->setObject(latticeTipKey(), "1");
    standard->synchronize();
}

std::optional<nlohmann::json> LoginUserUtil::LatticeStatus() {
    return os::UserDefaults::standard()->object("KEY_ISOPEN_LATTICE");
}

std::optional<std::string> LoginUserUtil::accountOfCurrentLoginer() {
    return standardText("account");
}

std::optional<std::string> LoginUserUtil::pwdOfCurrentLoginer() {
    return standardText("password");
}

std::optional<std::string> LoginUserUtil::cityidOfCurrentLoginer() {
    return standardText("cityid");
}

std::optional<std::string> LoginUserUtil::citynameOfCurrentLoginer() {
    return standardText("cityname");
}

std::optional<std::string> LoginUserUtil::citycodeOfCurrentLoginer() {
    return standardText("citycode");
}

std::string LoginUserUtil::deviceToken() {
    return standardText("KEY_PUSH_DEVICE_TOKEN").value_or(std::string());
}

bool LoginUserUtil::isNeedSound() {
    return standardTextIsOne("KEY_STATE_SOUND_TIP");
}

bool LoginUserUtil::isNeedShake() {
    return standardTextIsOne("KEY_STATE_SHAKE_TIP");
}

std::int64_t LoginUserUtil::numOfNewFriendReq() {
    return os::UserDefaults::standard()->integerForKey("KEY_FRIEND_REQ");
}

bool LoginUserUtil::isTelmora() {
    return standardTextIsOne("IS_TELMORA");
}

std::string LoginUserUtil::IMEI() {
    return {};
}

bool LoginUserUtil::isLogined() {
    // This comes from the saved-login record, so it does not depend on the current-user record or
    // its token.
    const auto value = savedLoginValue("isLogined");
    return value && os::defaults::textOf(*value) == "1";
}

std::string LoginUserUtil::orgin() {
    const auto value = savedLoginValue("orgin");
    return value ? textForm(*value) : std::string();
}

std::filesystem::path LoginUserUtil::pathOfCurrentLoginer() {
    return ensureRecordFile(kCurrentUserFile);
}

std::optional<nlohmann::json> LoginUserUtil::readDictionartFromPlist() {
    return readRecordOrEmpty(kCurrentUserFile);
}

// Replaces the whole current-user record rather than merging into it; keys absent from the
// argument are gone afterwards.
bool LoginUserUtil::writeDictionaryToPlist(const nlohmann::json& loginData) {
    if (!loginData.is_object()) {
        return false;
    }
    nlohmann::json record = nlohmann::json::object();
    // Plain values are kept and nested ones become JSON text: {"id":7,"studentData":[{"id":3}]}
    // stores 7 and the text [{"id":3}]. Null matches neither branch, so its key is left out.
    for (const auto& [key, value] : loginData.items()) {
        if (value.is_string() || value.is_number() || value.is_boolean()) {
            record[key] = value;
        } else if (value.is_object() || value.is_array()) {
            record[key] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    return os::PropertyList::writeFile(pathOfCurrentLoginer(), checkValueValid(record));
}

// The token lives in the current-user record, in GlobalData and in the user defaults, and all
// three are emptied. Each is touched only when it has an entry, so logging out creates none.
void LoginUserUtil::forgetSessionToken() {
    if (auto record = readDictionartFromPlist(); record && record->is_object() && record->contains("token")) {
        (*record)["token"] = "";
        // The full record is passed because the write replaces everything; nested values are
        // already text by now and go through unchanged.
        writeDictionaryToPlist(*record);
    }
    auto& global = GlobalData::getInstance();
    if (global.parameterForKey(GlobalData::kTokenKey)) {
        global.setParameter_forKey("", GlobalData::kTokenKey);
    }
    if (os::UserDefaults::standard()->object(GlobalData::kTokenKey)) {
        GlobalData::saveToDisk_forKey("", GlobalData::kTokenKey);
    }
}

nlohmann::json LoginUserUtil::checkValueValid(const nlohmann::json& dictionary) {
    nlohmann::json checked = nlohmann::json::object();
    if (!dictionary.is_object()) {
        return checked;
    }
    for (const auto& [key, value] : dictionary.items()) {
        LOG_DEBUG("{}", key);
        // Property lists have no null, so it is stored as empty text.
        checked[key] = value.is_null() ? nlohmann::json("") : value;
    }
    return checked;
}

std::optional<nlohmann::json> LoginUserUtil::parseJSONStringToNSDictionaryMethod(std::string_view text) {
    auto value = os::parseBoundedJson(text);
    // A bare number or string is valid JSON but no container, so it is refused like text that does
    // not parse.
    if (!value || (!value->is_object() && !value->is_array())) {
        return std::nullopt;
    }
    return value;
}

std::filesystem::path LoginUserUtil::getPathOfSaveUserPlist() {
    const auto path = ensureRecordFile(kSavedUserFile);
    LOG_DEBUG("当前登陆用户信息:{}", path.string());
    return path;
}

std::optional<nlohmann::json> LoginUserUtil::getDicFromCurrentSavedUserPlist() {
    return readRecordOrEmpty(kSavedUserFile);
}

bool LoginUserUtil::saveUserToAutoPlist(const nlohmann::json& record) {
    // The type is tested first, so a value that is not an object neither creates nor overwrites
    // the file.
    const bool saved = record.is_object() && os::PropertyList::writeFile(getPathOfSaveUserPlist(), record);
    if (saved) {
        LOG_DEBUG("自动登陆写入成功");
    } else {
        LOG_DEBUG("自动登陆写入失败");
    }
    // Read back from disk, so the log shows what is really stored, even after a failed write.
    if (const auto stored = getDicFromCurrentSavedUserPlist()) {
        LOG_DEBUG("{}", loggableSavedLogin(*stored));
    }
    return saved;
}

void LoginUserUtil::setLoginerDicWhenLogout() {
    // The password is blanked and both flags are turned off, which makes `isLogined` false; the
    // name, "isSkolva" and the user type are then carried over from the old record, and its other
    // keys are dropped.
    nlohmann::json record = {{"userName", ""}, {"passWord", ""}, {"autoLogin", "0"}, {"isLogined", "0"}};
    if (const auto saved = getDicFromCurrentSavedUserPlist()) {
        for (const char* key : {"userName", "isSkolva", "userType"}) {
            if (const auto value = saved->find(key); value != saved->end()) {
                record[key] = *value;
            }
        }
    }
    saveUserToAutoPlist(record);
}

// Unlike logout, this changes one flag and keeps the rest of the readable record, the password
// included.
void LoginUserUtil::turnOffAutoLogin() {
    auto record = getDicFromCurrentSavedUserPlist().value_or(nlohmann::json::object());
    if (!record.is_object()) {
        record = nlohmann::json::object();
    }
    record["autoLogin"] = "0";
    saveUserToAutoPlist(record);
}

std::shared_ptr<os::UserDefaults> LoginUserUtil::userDefaults() {
    // A suite named after the user id keeps the settings of accounts on one device apart, unlike
    // the standard defaults used above. Switching user switches the suite at the next call.
    return os::UserDefaults::suite(userId());
}

void LoginUserUtil::setBool_forKey(bool value, const std::string& key) {
    userDefaults()->setObject(key, value);
}

bool LoginUserUtil::boolForKey(const std::string& key) {
    return userDefaults()->boolForKey(key);
}

}  // namespace lumesca
