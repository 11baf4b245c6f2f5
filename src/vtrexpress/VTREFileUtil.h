#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vtre {

// Keeps an object in the standard user defaults as an archive: its JSON text, stored as data so that any
// value (nulls included, which a property list cannot hold) comes back equal. Safe from any thread.
class VTREFileUtil {
  public:
    VTREFileUtil() = delete;

    // Archives `model` under `key` and writes the defaults to disk at once. A value that has no exact JSON
    // form (a number that is not finite, a text that is not UTF-8) is not stored, and the key keeps what it
    // held.
    static void saveContentWithModel_andKey(const nlohmann::json& model, const std::string& key);
    // The object archived under `key`; nothing when the key holds no archive.
    static std::optional<nlohmann::json> getModelWithKey(const std::string& key);
    static void removeModelWithKey(const std::string& key);
};

}  // namespace vtre
