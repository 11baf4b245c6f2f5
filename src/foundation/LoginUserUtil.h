#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace os {
class UserDefaults;
}

namespace lumesca {

// Who is logged in. Reads the current-user record (Documents/currentLoginUser.plist: the "data" object of
// the last login reply), the saved-login record (Documents/CurrentSavedUser.plist) and keys of the standard
// user defaults that the login, the chat manager and the push registration write. Every accessor reads its
// source anew; nothing is cached, so a write by one feature is seen by the next read. Both records are
// written atomically and readable by the owner only.
class LoginUserUtil {
  public:
    // From the current-user record.
    static std::string userId();                               // "userId" as text; "" when absent
    static std::int64_t loginUserId();                         // "userId" as an integer; 0 when absent
    static std::string userType();                             // "userType" in decimal; "0" when absent
    static bool isTeacher();                                   // "userType" is 1
    static std::optional<std::string> nameOfCurrentLoginer();  // "userName"
    static std::optional<std::string> credit();                // "userName" as well
    static std::optional<std::string> accessToken();           // "token"
    // SkolvaEncrypt::extendDES of the token, of the empty text when there is none.
    static std::string extend();
    // "avatar" as text, "" when absent; the argument is not used.
    static std::string imageOfUserWith(std::string_view ignored = {});
    // The avatar address; nothing when there is none.
    static std::optional<std::string> headUrl();
    // The "id" of the first child in "studentData" (JSON text of the children); "" when there is none.
    static std::string childrenId();
    // A teacher's record "id", a parent's "KEY_LOGINID_IMTOKEN"; "" when absent.
    static std::string loginIdToIm();

    // From the standard user defaults.
    static std::string imToken();  // "<chat login id>+IM_TOKEN"; "" when absent
    static std::string mdSign();   // "<chat login id>+KEY_IM_MDSIGN"; "-1" when absent
    static bool isVisitor();
    static void setIsVisitor(bool visitor);
    static bool isRegister();        // "KEY_ORGIN" is 1, as number or text
    static bool isShowLatticeTip();  // "<user id>+KEY_LATTICE_TIP" absent or "0"
    static void CancelLatticeTip();
    static std::optional<nlohmann::json> LatticeStatus();
    static std::optional<std::string> accountOfCurrentLoginer();
    static std::optional<std::string> pwdOfCurrentLoginer();
    static std::optional<std::string> cityidOfCurrentLoginer();
    static std::optional<std::string> citynameOfCurrentLoginer();
    static std::optional<std::string> citycodeOfCurrentLoginer();
    static std::string deviceToken();  // "" when absent
    static bool isNeedSound();
    static bool isNeedShake();
    static std::int64_t numOfNewFriendReq();
    static bool isTelmora();
    static std::string IMEI();  // always ""

    // From the saved-login record.
    static bool isLogined();
    static std::string orgin();  // "orgin" as text; "" when absent

    // The current-user record.
    static std::filesystem::path pathOfCurrentLoginer();  // creates an empty record when missing
    // The empty record while none was written (reading makes no file); nothing when the file is unreadable.
    static std::optional<nlohmann::json> readDictionartFromPlist();
    // Texts and numbers are kept, lists and maps stored as compact JSON text, JSON nulls left out; the new
    // record replaces the old one whole. False when nothing (not a map) is given or the write fails.
    static bool writeDictionaryToPlist(const nlohmann::json& loginData);
    // Ends the session at rest: the token the server handed out is blanked in the current-user record and
    // in the standard defaults ("usertoken", remembered value included), so a logged-out client keeps
    // nothing that opens the account. Every other field stays, for the login screen and the next login.
    static void forgetSessionToken();
    // A copy with JSON null values replaced by the empty text.
    static nlohmann::json checkValueValid(const nlohmann::json& dictionary);
    // The JSON value of the text; nothing when it is not JSON.
    static std::optional<nlohmann::json> parseJSONStringToNSDictionaryMethod(std::string_view text);

    // The saved-login record: "userName", "passWord", "autoLogin", "isLogined", "userType", "isSkolva" and
    // maybe "orgin".
    static std::filesystem::path getPathOfSaveUserPlist();  // creates an empty record when missing
    // The empty record while none was written (reading makes no file); nothing when the file is unreadable.
    static std::optional<nlohmann::json> getDicFromCurrentSavedUserPlist();
    static bool saveUserToAutoPlist(const nlohmann::json& record);
    // Sets the saved login's "autoLogin" to "0", keeping the rest, so the next launch asks again.
    static void turnOffAutoLogin();
    // Keeps "userName", "isSkolva" and "userType"; clears the password and both flags.
    static void setLoginerDicWhenLogout();

    // The current user's per-user store, and a boolean in it.
    static std::shared_ptr<os::UserDefaults> userDefaults();
    static void setBool_forKey(bool value, const std::string& key);
    static bool boolForKey(const std::string& key);

    static constexpr const char* kCurrentUserFile = "currentLoginUser.plist";
    static constexpr const char* kSavedUserFile = "CurrentSavedUser.plist";
};

}  // namespace lumesca
