#include "widgets/ItemChooseModel.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/ValueText.h"

namespace lumesca {
namespace {

// The key read as a decimal number, the whole of it; nothing for any other text.
std::optional<double> decimalValue(std::string_view key) {
    double value = 0;
    const char* const end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, value, std::chars_format::fixed);
    if (key.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Numbers first, by value, then other keys by text; equal values ("1", "01") by text, so the order is
// the same whatever order the dictionary hands the keys in.
bool keyPrecedes(const std::string& left, const std::string& right) {
    const auto leftValue = decimalValue(left);
    const auto rightValue = decimalValue(right);
    if (leftValue.has_value() != rightValue.has_value()) {
        return leftValue.has_value();
    }
    if (leftValue && *leftValue != *rightValue) {
        return *leftValue < *rightValue;
    }
    return left < right;
}

}  // namespace

std::vector<ItemChooseModel> ItemChooseModel::parsingDataWithResult(const nlohmann::json& result) {
    std::vector<ItemChooseModel> entries;
    if (!result.is_object()) {
        return entries;
    }
    entries.reserve(result.size());
    for (const auto& [key, value] : result.items()) {
        entries.emplace_back(key, value.is_string() ? value.get<std::string>() : textForm(value));
    }
    std::sort(entries.begin(), entries.end(), [](const ItemChooseModel& left, const ItemChooseModel& right) {
        return keyPrecedes(left.strKey, right.strKey);
    });
    return entries;
}

}  // namespace lumesca
