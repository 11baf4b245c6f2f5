/*
 * Answers lookups from a map in memory first and from a disk store second, copying disk hits into
 * memory. Writes and removals go to both, so the two do not drift apart. Whether the disk takes
 * part is decided once, from the cache's name, and checked before each use of the store.
 */
#include "platform/sdk/Cache.h"

#include <utility>

#include "platform/os/BoundedJson.h"
#include "platform/os/Sandbox.h"

namespace sdk {

Cache& Cache::shared() {
    static Cache instance(kSharedName);
    return instance;
}

bool Cache::isPlainName(std::string_view name) {
    // "." and ".." consist of allowed characters, so the loop below would let them through.
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// The later members read name_, so it must stay declared before them.
Cache::Cache(std::string name)
    : name_(std::move(name)),
      onDisk_(isPlainName(name_)),
      disk_([folder = name_] { return os::Sandbox::caches() / folder; }) {}

std::optional<nlohmann::json> Cache::object(std::string_view key) {
    if (const auto found = memory_.find(key); found != memory_.end()) {
        return found->second;
    }
    if (!onDisk_) {
        return std::nullopt;
    }
    const auto stored = disk_.read(key);
    if (!stored) {
        return std::nullopt;
    }
    // Stored text that does not parse counts as a miss and is not put in memory.
    auto value = os::parseBoundedJson(*stored);
    if (!value) {
        return std::nullopt;
    }
    memory_.insert_or_assign(std::string(key), *value);
    return value;
}

void Cache::setObject(const nlohmann::json& value, std::string_view key) {
    memory_.insert_or_assign(std::string(key), value);
    if (onDisk_) {
        // Invalid UTF-8 is replaced rather than making dump throw, so the disk copy can differ
        // from the one in memory.
        disk_.write(key, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

bool Cache::contains(std::string_view key) const {
    return memory_.find(key) != memory_.end() || (onDisk_ && disk_.contains(key));
}

void Cache::remove(std::string_view key) {
    if (const auto found = memory_.find(key); found != memory_.end()) {
        memory_.erase(found);
    }
    // Without this, the next lookup would bring the value back from disk.
    if (onDisk_) {
        disk_.remove(key);
    }
}

void Cache::removeAll() {
    memory_.clear();
    if (onDisk_) {
        disk_.removeAll();
    }
}

std::size_t Cache::diskCount() const {
    return onDisk_ ? disk_.count() : 0;
}

}  // namespace sdk
