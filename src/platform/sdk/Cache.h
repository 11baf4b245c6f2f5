#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/sdk/DiskStore.h"

namespace sdk {

// A general cache of values by key, in memory and on disk under Library/Caches/<name>. A value found only on
// disk is read back into memory. Main thread only.
class Cache {
  public:
    static constexpr const char* kSharedName = "LumescaCache";

    // The app's general cache.
    static Cache& shared();
    // A cache of its own under Caches/<name>; a name that is not a plain file name ("..", "a/b", empty)
    // keeps the cache in memory only.
    explicit Cache(std::string name);

    const std::string& name() const { return name_; }

    std::optional<nlohmann::json> object(std::string_view key);
    void setObject(const nlohmann::json& value, std::string_view key);
    bool contains(std::string_view key) const;
    void remove(std::string_view key);
    // Everything, in memory and on disk.
    void removeAll();
    void removeAllFromMemory() { memory_.clear(); }

    std::size_t memoryCount() const { return memory_.size(); }
    std::size_t diskCount() const;

  private:
    static bool isPlainName(std::string_view name);

    std::string name_;
    bool onDisk_;
    std::map<std::string, nlohmann::json, std::less<>> memory_;
    DiskStore disk_;
};

}  // namespace sdk
