/*
 * Turns the category reply into a sorted tree by recursion: each object is searched for a known
 * child level, its keys are ordered by number, and each child is parsed the same way. The result
 * depends on the keys, not on the order of the reply.
 */
#include "doclibrary/CategoryModel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/ValueText.h"

namespace lumesca {
namespace {

// The order is the order of search: an object holding both "data" and "grade" is read through
// "data".
constexpr std::array<std::string_view, 3> kCategoryLevelKeys{"data", "grade", "version"};

// The decimal number after the key's first character; nothing when the rest is not a whole number.
std::optional<long long> categoryKeyNumber(std::string_view key) {
    if (key.size() < 2) {
        return std::nullopt;
    }
    const std::string_view tail = key.substr(1);
    long long number = 0;
    const auto [stop, error] = std::from_chars(tail.data(), tail.data() + tail.size(), number);
    // Trailing characters and numbers too large for the type both count as no number: "a12x" is
    // refused, "a12" gives 12.
    if (error != std::errc() || stop != tail.data() + tail.size()) {
        return std::nullopt;
    }
    return number;
}

// "a2" comes before "a10" because 2 is less than 10, where text order would reverse them. Equal
// numbers such as "a01" and "a1" fall back to text, so different keys never tie.
bool categoryKeyPrecedes(const std::string& left, const std::string& right) {
    const auto leftNumber = categoryKeyNumber(left);
    const auto rightNumber = categoryKeyNumber(right);
    if (leftNumber.has_value() != rightNumber.has_value()) {
        return leftNumber.has_value();
    }
    if (leftNumber && *leftNumber != *rightNumber) {
        return *leftNumber < *rightNumber;
    }
    return left < right;
}

}  // namespace

std::optional<CategoryModel::List> CategoryModel::parsingDataWithResult(const nlohmann::json& result) {
    if (!result.is_object()) {
        return std::nullopt;
    }
    const nlohmann::json* level = nullptr;
    for (const auto levelKey : kCategoryLevelKeys) {
        if (const auto found = result.find(levelKey); found != result.end()) {
            level = &*found;
            break;
        }
    }
    if (!level) {
        return std::nullopt;
    }
    std::vector<std::string> keys;
    // A level that is present but not an object yields an empty list, unlike a missing level,
    // which marks a leaf.
    if (level->is_object()) {
        for (const auto& item : level->items()) {
            keys.push_back(item.key());
        }
    }
    std::sort(keys.begin(), keys.end(), categoryKeyPrecedes);
    List nodes;
    nodes.reserve(keys.size());
    for (const auto& key : keys) {
        const auto& object = level->at(key);
        auto node = std::make_shared<CategoryModel>();
        node->key = key;
        if (object.is_object()) {
            if (const auto name = object.find("name"); name != object.end() && !name->is_null()) {
                node->name = name->is_string() ? name->get<std::string>() : textForm(*name);
            }
        }
        node->categoryArray = parsingDataWithResult(object);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

}  // namespace lumesca
