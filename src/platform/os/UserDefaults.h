#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace os {

// Settings kept across launches: the standard store and named suites (a per-user suite is named by the
// user id). Every call for one name shares one store, as on the phone.
//
// Stores are persisted as XML property lists under Sandbox::preferences(): the standard store as
// "<bundle identifier>.plist", a suite as "<suite name>.plist", written atomically with mode 0600 on every
// change (write-through: nothing waits in memory to be lost). A suite whose name is not a plain file name
// (see isSafeSuiteName) is never written to disk: it lives in memory only. A suite named like the bundle is
// the standard store, which would otherwise share its file with a second, diverging store.
//
// Registered defaults answer for absent keys and are never persisted. Stores are safe to use from any
// thread.
class UserDefaults {
  public:
    static std::shared_ptr<UserDefaults> standard();
    static std::shared_ptr<UserDefaults> suite(const std::string& name);

    // Forgets every store held in memory (after writing any that still owes its file a write), so that the
    // next call reads the files again: an app restart, for tests. Holders of old stores keep stale copies.
    static void resetAll();

    // Letters, digits, ".", "_" and "-"; not empty, not starting with "." and at most 200 characters.
    static bool isSafeSuiteName(std::string_view name);

    struct Token;  // only the registry makes stores
    UserDefaults(const Token&, std::optional<std::filesystem::path> file);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;
    ~UserDefaults();

    // Adds these keys (a JSON object) to the registered defaults, replacing earlier registrations of them.
    void registerDefaults(const nlohmann::json& defaults);

    // The stored value, else the registered default, else nothing.
    std::optional<nlohmann::json> object(const std::string& key) const;

    // Typed reads with the phone's conversions (see UserDefaultsConversions.h).
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    // Only a stored dictionary or array; any other value gives nothing.
    std::optional<nlohmann::json> dictionaryForKey(const std::string& key) const;
    std::optional<nlohmann::json> arrayForKey(const std::string& key) const;

    // Stores a value; null removes the key. A value with no property-list form (one holding null inside,
    // for instance) is refused and nothing changes. Returns whether the value was taken.
    bool setObject(const std::string& key, const nlohmann::json& value);
    void removeObjectForKey(const std::string& key);

    // Writes the file if an earlier write failed. True when the file holds every value; always false for
    // a store that lives in memory only.
    bool synchronize();

    // The file the store is kept in, or nothing for a store that lives in memory only.
    const std::optional<std::filesystem::path>& file() const { return file_; }

  private:
    struct Values;

    std::optional<nlohmann::json> lookupLocked(const std::string& key) const;
    void persistLocked();

    const std::optional<std::filesystem::path> file_;
    mutable std::mutex mutex_;  // guards values_
    std::unique_ptr<Values> values_;
};

}  // namespace os
