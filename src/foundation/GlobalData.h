#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace os {
class UserDefaults;
}

namespace lumesca {

// The session: values that survive a restart in the standard user defaults ("usertoken", "userid",
// "login_tag"), per-user settings stores named by the user id, and an in-memory parameter map for the
// running session. The class-level parameter operations of the original are the instance ones here, on
// getInstance().
class GlobalData {
  public:
    static GlobalData& getInstance();

    GlobalData(const GlobalData&) = delete;
    GlobalData& operator=(const GlobalData&) = delete;

    // True when "login_tag" is present and its integer value is not 0; remembered for isHasLogin.
    bool getHasLogin();
    // Writes "login_tag" as 1 or 0. The remembered flag changes only at the next getHasLogin.
    void setIsHasLogin(bool hasLogin);
    bool isHasLogin() const;

    std::optional<nlohmann::json> parameterForKey(const std::string& key) const;
    // No value removes the key.
    void setParameter_forKey(std::optional<nlohmann::json> value, const std::string& key);
    nlohmann::json globalDictionary() const;
    void setGlobalDictionary(nlohmann::json dictionary);

    std::string getAccessToken() const;  // getDisk("usertoken")
    std::string getUserID() const;       // getDisk("userid")
    void setAccessToken(const std::string& token);
    void setUserID(const std::string& userId);

    // The standard value as text (numbers in decimal), or the empty text when there is none.
    static std::string getDisk(const std::string& key);
    static void saveToDisk_forKey(const nlohmann::json& value, const std::string& key);
    static void removeDiskDict(const std::string& key);
    // The standard value under the key's text form, or nothing.
    static std::optional<nlohmann::json> getDiskDictionary(const nlohmann::json& key);
    static void saveToDisk_andDictionary(const std::string& key, const nlohmann::json& value);

    static void setObject_forKey_withUser(const nlohmann::json& value, const std::string& key,
                                          const std::string& user);
    static std::optional<nlohmann::json> objectForKey_withUser(const std::string& key,
                                                               const std::string& user);
    // The per-user store: the suite named by the user text.
    static std::shared_ptr<os::UserDefaults> userDefaults(const std::string& user);

    // Which account's session of this run is running: each login and each logout starts the next one
    // (AccountScope reads and advances it), and whether a login started it (someone is logged in).
    std::uint64_t accountSession() const;
    bool accountSessionLoggedIn() const;
    void startNextAccountSession(bool loggedIn);
    // How deep the main thread is in AccountScope::sendUnbound (it reads and changes it).
    int unboundSendDepth() const;
    void changeUnboundSendDepth(int change);

    static constexpr const char* kTokenKey = "usertoken";
    static constexpr const char* kUserIdKey = "userid";
    static constexpr const char* kLoginTagKey = "login_tag";

  private:
    GlobalData();

    mutable std::mutex mutex_;  // guards every field below
    bool isHasLogin_ = false;
    std::uint64_t accountSession_ = 0;
    bool accountSessionLoggedIn_ = false;
    int unboundSendDepth_ = 0;
    nlohmann::json globalDictionary_ = nlohmann::json::object();
};

}  // namespace lumesca
