/*
 * Stores a JSON value in the standard user defaults as base64 text inside a one-entry dictionary,
 * and reads it back by undoing those steps in reverse. Reading gives nothing as soon as a step
 * finds another shape.
 */
#include "vtrexpress/VTREFileUtil.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "platform/os/Base64.h"
#include "platform/os/BoundedJson.h"
#include "platform/os/UserDefaults.h"
#include "vtrexpress/VTREJsonWriting.h"

namespace vtre {
namespace {

// How user defaults hold data: the form a property list's <data> reads as.
constexpr const char* kFileUtilDataKey = "$data";

}  // namespace

void VTREFileUtil::saveContentWithModel_andKey(const nlohmann::json& model, const std::string& key) {
    const auto archive = exactJsonText(model, VTREJsonLayout::Compact);
    if (!archive) {
        spdlog::warn("vtre: the object for \"{}\" has no exact JSON form; it is not stored", key);
        return;
    }
    const auto defaults = os::UserDefaults::standard();
    defaults->setObject(key, {{kFileUtilDataKey, os::base64Encode(*archive)}});
    defaults->synchronize();
}

std::optional<nlohmann::json> VTREFileUtil::getModelWithKey(const std::string& key) {
    const auto stored = os::UserDefaults::standard()->object(key);
    // Exactly one entry, a text under the data key, counts as an archive; a dictionary with
    // further keys, or a plain value stored by other code, does not.
    if (!stored || !stored->is_object() || stored->size() != 1 || !stored->contains(kFileUtilDataKey) ||
        !stored->at(kFileUtilDataKey).is_string()) {
        return std::nullopt;
    }
    const auto archive = os::base64Decode(stored->at(kFileUtilDataKey).get_ref<const std::string&>());
    if (!archive) {
        return std::nullopt;
    }
    return os::parseBoundedJson(*archive);
}

void VTREFileUtil::removeModelWithKey(const std::string& key) {
    os::UserDefaults::standard()->removeObjectForKey(key);
}

}  // namespace vtre
