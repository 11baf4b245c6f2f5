/*
 * Hands out one shared store per name from a registry; each store holds its settings in memory as
 * JSON and rewrites its whole property-list file on a change. Reads go through object() to
 * lookupLocked(), where stored values hide registered ones, and the typed getters convert the copy
 * they get back. Changes end in persistLocked(), which notes a failed write in `unwritten` so that
 * a later change or synchronize() tries again. The registry's mutex guards the table of stores,
 * while each store's own mutex guards its values.
 */
#include "platform/os/UserDefaults.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/os/Bundle.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaultsConversions.h"

namespace os {

// Complete only in this file, so other code cannot make one, although the constructor is public
// for std::make_shared.
struct UserDefaults::Token {};

struct UserDefaults::Values {
    // Both start as objects, not as JSON null: erasing by key throws on a null value.
    nlohmann::json stored = nlohmann::json::object();
    nlohmann::json registered = nlohmann::json::object();
    bool unwritten = false;  // the file lags behind `stored` after a failed write
};

namespace {

constexpr std::size_t kMaxSuiteNameLength = 200;

// The stores alive in this run of the app.
struct StoreRegistry {
    std::mutex mutex;  // guards both members
    std::shared_ptr<UserDefaults> standard;
    std::map<std::string, std::shared_ptr<UserDefaults>, std::less<>> suites;
};

StoreRegistry& storeRegistry() {
    static StoreRegistry registry;
    return registry;
}

std::optional<std::filesystem::path> storeFile(const std::string& name) {
    if (!UserDefaults::isSafeSuiteName(name)) {
        // The name itself may be anything a caller passed (a user id, text from a server): leave it out.
        spdlog::warn(
            "user defaults: a store name of {} bytes is not a safe file name; it is kept in memory only",
            name.size());
        return std::nullopt;
    }
    return Sandbox::preferences() / (name + ".plist");
}

nlohmann::json readStore(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return nlohmann::json::object();
    }
    auto content = PropertyList::readFile(file);
    if (!content || !content->is_object()) {
        spdlog::error("user defaults: {} is not a readable property-list dictionary; starting empty",
                      file.string());
        return nlohmann::json::object();
    }
    return nlohmann::json(*content);
}

}  // namespace

// Only these ASCII characters pass, so "/" and the bytes of non-ASCII text fail and the name stays
// a single path component. ".." is refused anywhere: "a..b" fails while "a.b" passes.
bool UserDefaults::isSafeSuiteName(std::string_view name) {
    if (name.empty() || name.size() > kMaxSuiteNameLength || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                       }) &&
           name.find("..") == std::string_view::npos;
}

std::shared_ptr<UserDefaults> UserDefaults::standard() {
    auto& registry = storeRegistry();
    // Held while the file is read, so two threads asking at once cannot make two stores for one
    // file.
    std::lock_guard lock(registry.mutex);
    if (!registry.standard) {
        registry.standard = std::make_shared<UserDefaults>(Token{}, storeFile(Bundle::main().identifier()));
    }
    return registry.standard;
}

std::shared_ptr<UserDefaults> UserDefaults::suite(const std::string& name) {
    // Checked before locking, for standard() takes the same mutex, which is not recursive.
    if (name == Bundle::main().identifier()) {
        return standard();
    }
    auto& registry = storeRegistry();
    std::lock_guard lock(registry.mutex);
    // Adds an empty slot for a new name, filled just below. Names unfit for a file get one too, so
    // their callers share one in-memory store.
    auto& store = registry.suites[name];
    if (!store) {
        store = std::make_shared<UserDefaults>(Token{}, storeFile(name));
    }
    return store;
}

void UserDefaults::resetAll() {
    std::vector<std::shared_ptr<UserDefaults>> forgotten;
    {
        // The stores are moved out under the lock and written after its release, so disk writes do
        // not hold up standard() and suite(). Moving also leaves `standard` null, which makes the
        // next call build a new store.
        auto& registry = storeRegistry();
        std::lock_guard lock(registry.mutex);
        if (registry.standard) {
            forgotten.push_back(std::move(registry.standard));
        }
        for (auto& [name, store] : registry.suites) {
            forgotten.push_back(std::move(store));
        }
        registry.suites.clear();
    }
    for (const auto& store : forgotten) {
        store->synchronize();
    }
}

UserDefaults::UserDefaults(const Token&, std::optional<std::filesystem::path> file)
    : file_(std::move(file)), values_(std::make_unique<Values>()) {
    if (file_) {
        values_->stored = readStore(*file_);
    }
}

// Defined here because unique_ptr needs the complete Values to delete it. Nothing is written on
// destruction.
UserDefaults::~UserDefaults() = default;

void UserDefaults::registerDefaults(const nlohmann::json& defaults) {
    if (!defaults.is_object()) {
        return;
    }
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults.items()) {
        values_->registered[key] = value;
    }
}

// The caller holds `mutex_`. The result is a copy, so it stays valid after the unlock. Only an
// absent key falls through: a stored false hides a registered true.
std::optional<nlohmann::json> UserDefaults::lookupLocked(const std::string& key) const {
    if (const auto found = values_->stored.find(key); found != values_->stored.end()) {
        return *found;
    }
    if (const auto found = values_->registered.find(key); found != values_->registered.end()) {
        return *found;
    }
    return std::nullopt;
}

std::optional<nlohmann::json> UserDefaults::object(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return lookupLocked(key);
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    const auto value = object(key);
    return value ? defaults::textOf(*value) : std::nullopt;
}

// An absent key and a value with no number in it both read as 0; object() tells them apart.
std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    const auto value = object(key);
    return value ? defaults::integerOf(*value) : 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
    const auto value = object(key);
    return value ? defaults::doubleOf(*value) : 0.0;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    const auto value = object(key);
    return value && defaults::boolOf(*value);
}

std::optional<nlohmann::json> UserDefaults::dictionaryForKey(const std::string& key) const {
    auto value = object(key);
    return value && value->is_object() ? value : std::nullopt;
}

std::optional<nlohmann::json> UserDefaults::arrayForKey(const std::string& key) const {
    auto value = object(key);
    return value && value->is_array() ? value : std::nullopt;
}

bool UserDefaults::setObject(const std::string& key, const nlohmann::json& value) {
    if (value.is_null()) {
        removeObjectForKey(key);
        return true;
    }
    // The same check the file writer makes: a value it would refuse must not block every later write.
    const std::string form = PropertyList::toXml(value);
    if (form.empty()) {
        spdlog::warn("user defaults: the value for \"{}\" has no property-list form; not stored", key);
        return false;
    }
    std::lock_guard lock(mutex_);
    // A new key gets a null entry here. That cannot equal `value`, as null was turned away above,
    // so a new key goes on to be written.
    auto& stored = values_->stored[key];
    // The file already holds this very value (1 and 1.0 compare equal but are kept differently, hence the
    // second test): writing it again would only wait on the disk, and launches store the same settings
    // every time.
    if (!values_->unwritten && stored == value && PropertyList::toXml(stored) == form) {
        return true;
    }
    stored = value;
    persistLocked();
    // True even if the write failed: the value is held in memory, and synchronize() tells whether
    // the file has caught up.
    return true;
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Removing an absent key costs no write. Once the stored value is gone, a registered default
    // for the key shows again.
    if (values_->stored.erase(key) > 0) {
        persistLocked();
    }
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    if (!file_) {
        return false;
    }
    if (values_->unwritten) {
        persistLocked();
    }
    return !values_->unwritten;
}

// The caller holds `mutex_`. The whole dictionary is written each time, so one success also covers
// earlier changes whose own writes failed.
void UserDefaults::persistLocked() {
    if (!file_) {
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(file_->parent_path(), ignored);
    values_->unwritten = !PropertyList::writeFile(*file_, values_->stored, PropertyList::kOwnerReadWrite);
    if (values_->unwritten) {
        spdlog::error("user defaults: could not write {}; the change is kept and written again later",
                      file_->string());
    }
}

}  // namespace os
