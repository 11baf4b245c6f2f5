#include "vtrexpress/VTRESafeValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace vtre {
namespace {

using Int32Limits = std::numeric_limits<std::int32_t>;

const nlohmann::json* valueForKey(const nlohmann::json& dictionary, std::string_view key) {
    if (!dictionary.is_object()) {
        return nullptr;
    }
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &*found;
}

std::int32_t saturatedInt32(double number) {
    if (std::isnan(number)) {
        return 0;
    }
    const double clamped = std::clamp(std::trunc(number), static_cast<double>(Int32Limits::min()),
                                      static_cast<double>(Int32Limits::max()));
    return static_cast<std::int32_t>(clamped);
}

// The leading number of a text: white space, an optional sign, then decimal digits.
std::int32_t leadingInt32(std::string_view text) {
    const auto start = std::ranges::find_if_not(text, [](unsigned char c) { return std::isspace(c) != 0; });
    text.remove_prefix(static_cast<std::size_t>(start - text.begin()));
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (end == text.data()) {
        return 0;
    }
    const auto limit = negative ? static_cast<std::uint64_t>(Int32Limits::max()) + 1
                                : static_cast<std::uint64_t>(Int32Limits::max());
    if (error == std::errc::result_out_of_range || magnitude >= limit) {
        return negative ? Int32Limits::min() : Int32Limits::max();
    }
    const auto value = static_cast<std::int32_t>(magnitude);
    return negative ? -value : value;
}

}  // namespace

std::string vtre_stringValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* value = valueForKey(dictionary, key);
    if (value == nullptr) {
        return {};
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    if (value->is_boolean()) {
        return value->get<bool>() ? "1" : "0";
    }
    if (value->is_number()) {
        return value->dump();
    }
    return {};
}

std::int32_t vtre_intValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* value = valueForKey(dictionary, key);
    if (value == nullptr) {
        return 0;
    }
    if (value->is_number_integer()) {
        const std::int64_t number = value->is_number_unsigned()
                                        ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                              value->get<std::uint64_t>(), Int32Limits::max()))
                                        : value->get<std::int64_t>();
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(number, Int32Limits::min(), Int32Limits::max()));
    }
    if (value->is_number_float()) {
        return saturatedInt32(value->get<double>());
    }
    if (value->is_boolean()) {
        return value->get<bool>() ? 1 : 0;
    }
    if (value->is_string()) {
        return leadingInt32(value->get_ref<const std::string&>());
    }
    return 0;
}

}  // namespace vtre
