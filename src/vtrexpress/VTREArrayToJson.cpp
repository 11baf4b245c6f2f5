#include "vtrexpress/VTREArrayToJson.h"

#include <nlohmann/json.hpp>

#include "vtrexpress/VTREJsonWriting.h"

namespace vtre {
namespace {

constexpr auto kReplaceBrokenUtf8 = nlohmann::json::error_handler_t::replace;

// True when every object inside `value` already lists its keys in ascending order, as the queue file does
// for the records the SDK wrote.
bool keysAscending(const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        const std::string* previous = nullptr;
        for (auto entry = value.begin(); entry != value.end(); ++entry) {
            if ((previous != nullptr && !(*previous < entry.key())) || !keysAscending(entry.value())) {
                return false;
            }
            previous = &entry.key();
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            if (!keysAscending(element)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> vtre_toJSONString(const nlohmann::json& array) {
    if (!array.is_array()) {
        return std::nullopt;
    }
    // nlohmann::json keeps object keys sorted, so dumping it writes them in ascending order.
    return array.dump(-1, ' ', false, kReplaceBrokenUtf8);
}

std::optional<std::string> vtre_toJSONString(const nlohmann::ordered_json& array) {
    if (!array.is_array()) {
        return std::nullopt;
    }
    // Sorting means copying every record into sorted maps: skip it when the order is already right.
    if (keysAscending(array)) {
        return array.dump(-1, ' ', false, kReplaceBrokenUtf8);
    }
    return vtre_toJSONString(nlohmann::json(array));
}

std::optional<std::string> vtre_toReadableJSONString(const nlohmann::json& array) {
    if (!array.is_array()) {
        return std::nullopt;
    }
    return exactJsonText(array, VTREJsonLayout::Pretty);
}

std::optional<VTREData> vtre_toJSONData(const nlohmann::json& array) {
    auto text = vtre_toReadableJSONString(array);
    if (!text) {
        return std::nullopt;
    }
    return VTREData(text->begin(), text->end());
}

}  // namespace vtre
