/*
 * Turns a stored JSON value into text, an integer, a real or a truth value: each of these readers
 * switches on the JSON type and falls back to nothing, 0 or false for types it does not convert.
 * Text read as a number or truth value goes to the leading... helpers, which skip blanks, judge
 * what stands at the front and ignore the rest. nullsAsEmptyText() serves the other direction and
 * prepares a value for storing.
 */
#include "platform/os/UserDefaultsConversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/os/BoundedJson.h"

namespace os::defaults {
namespace {

using Json = nlohmann::json;

// A fixed list, which the locale does not affect as it can std::isspace.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// The shortest text that reads back as the same number: 12.7 stays "12.7", 3.0 becomes "3".
std::string realText(double number) {
    // The shortest form of a double takes at most 24 characters, so the buffer suffices and
    // result.ec needs no check.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::int64_t clampedInteger(double number) {
    if (std::isnan(number)) {
        return 0;
    }
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // The two limits differ on purpose: 2^63 is one past the largest std::int64_t and must clamp,
    // while -2^63 is exactly the smallest and converts. Casting a NaN or an out-of-range double
    // would be undefined.
    if (number >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (number < -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(std::trunc(number));
}

std::int64_t leadingInteger(std::string_view text) {
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Accumulate as a negative number so that the most negative value fits, then flip.
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool saturated = false;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        const int digit = c - '0';
        // Asks whether value * 10 - digit would fall below kMin before computing it, since signed
        // overflow is undefined. With value at -922337203685477580, digit 8 passes and gives kMin,
        // but digit 9 makes the bound -922337203685477579 and saturates.
        if (value < (kMin + digit) / 10) {
            saturated = true;
            break;
        }
        value = value * 10 - digit;
    }
    if (saturated) {
        return negative ? kMin : std::numeric_limits<std::int64_t>::max();
    }
    if (negative) {
        return value;
    }
    // kMin has no positive counterpart, so "9223372036854775808" without a minus gives the
    // maximum.
    return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
}

double leadingReal(std::string_view text) {
    text = skipBlanks(text);
    // std::from_chars accepts a leading "-" but not a "+".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text with no number at its front, or with one outside the range of double, gives 0.0.
    return result.ec == std::errc() ? value : 0.0;
}

bool leadingTruth(std::string_view text) {
    text = skipBlanks(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    // With the zeros gone, the first character left decides: "007" leaves "7" and is true, "000"
    // leaves nothing and is false, "0.5" leaves ".5" and is false.
    while (!text.empty() && text.front() == '0') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    const char first = text.front();
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
}

}  // namespace

std::optional<std::string> textOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return value.get<std::string>();
        case Json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case Json::value_t::number_float:
            return realText(value.get<double>());
        case Json::value_t::boolean:
            return value.get<bool>() ? "1" : "0";
        default:
            return std::nullopt;
    }
}

std::int64_t integerOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return leadingInteger(value.get_ref<const std::string&>());
        case Json::value_t::number_integer:
            return value.get<std::int64_t>();
        case Json::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            // Compared while still unsigned: a value above the signed maximum does not fit the
            // cast.
            return number > kMax ? std::numeric_limits<std::int64_t>::max()
                                 : static_cast<std::int64_t>(number);
        }
        case Json::value_t::number_float:
            return clampedInteger(value.get<double>());
        case Json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        default:
            return 0;
    }
}

double doubleOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return leadingReal(value.get_ref<const std::string&>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return value.get<double>();
        case Json::value_t::boolean:
            return value.get<bool>() ? 1.0 : 0.0;
        default:
            return 0.0;
    }
}

bool boolOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return leadingTruth(value.get_ref<const std::string&>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            // A nonzero integer never rounds to 0.0 as a double, so large ones stay true.
            return value.get<double>() != 0.0;
        case Json::value_t::boolean:
            return value.get<bool>();
        default:
            return false;
    }
}

namespace {

// `depth` counts the containers around `value`.
Json nullsAsEmptyTextWithin(const Json& value, int depth) {
    // Tested before the depth, so a null directly inside the deepest rebuilt container is replaced
    // too.
    if (value.is_null()) {
        return "";
    }
    // Also bounds the recursion: a container at this depth is copied whole, with the nulls inside
    // it.
    if (!value.is_structured() || depth >= kMaxValueNesting) {
        return value;
    }
    // Starts as the same kind of container, so an empty object or array keeps its type.
    Json copy = value.is_object() ? Json::object() : Json::array();
    for (auto entry = value.begin(); entry != value.end(); ++entry) {
        auto mended = nullsAsEmptyTextWithin(*entry, depth + 1);
        if (value.is_object()) {
            copy[entry.key()] = std::move(mended);
        } else {
            copy.push_back(std::move(mended));
        }
    }
    return copy;
}

}  // namespace

Json nullsAsEmptyText(const Json& value) {
    return nullsAsEmptyTextWithin(value, 0);
}

}  // namespace os::defaults
