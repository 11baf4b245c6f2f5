#include "foundation/DictionaryValueCheck.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "foundation/ValueText.h"

namespace lumesca {
namespace {

const nlohmann::json* checkedEntry(const nlohmann::json& dictionary, std::string_view key) {
    if (!dictionary.is_object()) {
        return nullptr;
    }
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &*found;
}

// A number as a signed 64-bit integer: fractions cut toward zero, values beyond the range clamped.
std::int64_t wholeNumber(const nlohmann::json& number) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    if (number.is_boolean()) {
        return number.get<bool>() ? 1 : 0;
    }
    if (number.is_number_unsigned()) {
        const auto value = number.get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<std::int64_t>(value);
    }
    if (number.is_number_integer()) {
        return number.get<std::int64_t>();
    }
    const double value = std::trunc(number.get<double>());
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 9.2233720368547758e18) {
        return kMax;
    }
    if (value <= -9.2233720368547758e18) {
        return kMin;
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace

std::optional<std::string> stringWithFilted(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = checkedEntry(dictionary, key);
    if (!entry) {
        return std::nullopt;
    }
    if (entry->is_null()) {
        return std::string();
    }
    if (entry->is_number() || entry->is_boolean()) {
        return fmt::format("{}", wholeNumber(*entry));
    }
    return textForm(*entry);
}

std::string stringForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = checkedEntry(dictionary, key);
    if (!entry || entry->is_null()) {
        return {};
    }
    return textForm(*entry);
}

std::int64_t leadingIntegerValue(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size() && (text[position] == ' ' || text[position] == '\t' ||
                                      text[position] == '\n' || text[position] == '\r')) {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    // Accumulate toward the sign so that the most negative value is reachable without overflow.
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        const int digit = text[position] - '0';
        if (negative) {
            if (value < (kMin + digit) / 10) {
                return kMin;
            }
            value = value * 10 - digit;
        } else {
            if (value > (kMax - digit) / 10) {
                return kMax;
            }
            value = value * 10 + digit;
        }
    }
    return value;
}

std::int64_t integerForKey(const nlohmann::json& dictionary, std::string_view key) {
    return leadingIntegerValue(stringForKey(dictionary, key));
}

}  // namespace lumesca
