/*
 * Converts JSON values into text, integers, reals and truth values, and assigns the results to
 * typed fields. Each conversion switches on the JSON type and answers an empty optional for a kind
 * it cannot use; strings go through a number parser after trimming. Integers have a path of their
 * own beside the real one, so that large ids are not rounded by a double. The assigning overloads
 * sit on top: they run the conversion for the field's type and write only when it gave a value, so
 * a failed conversion leaves the field untouched.
 */
#include "platform/os/KeyValueCoercion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/os/LeadingReal.h"
#include "platform/os/TextTrim.h"

namespace os {
namespace {

// The largest magnitude below which every whole double is printed as plain digits.
constexpr double kPlainDigitsLimit = 1e15;

// The number a whole string spells, or nothing.
std::optional<double> numberSpelledBy(std::string_view text) {
    text = os::trimWhitespace(text);
    // std::from_chars reads a leading minus but not a plus, so "+5" has to lose its sign first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Parsing stops at the first character that does not belong, so the end check is what refuses
    // "12abc". "1e999" fails by its error code, and "inf", which from_chars does accept, by the
    // finiteness test.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

// Cuts towards zero: 12.7 gives 12 and -12.7 gives -12. The range is tested before the cast
// because casting a double that does not fit the integer is undefined behaviour.
std::optional<std::int64_t> wholePart(double number) {
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    const double cut = std::trunc(number);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // The two bounds differ on purpose: -2^63 is the smallest 64-bit integer and passes, while
    // 2^63 is one past the largest and does not.
    if (cut >= kLimit || cut < -kLimit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(cut);
}

bool coercionIsExponentMark(char c) {
    return c == 'e' || c == 'E';
}

// The whole number a text starts with, and where that number ends (at the text's start when none starts
// it). A number is an optional sign, then digits, a fraction and an exponent, or "inf" and "nan".
struct CoercionLeadingNumber {
    std::optional<std::int64_t> value;
    const char* end;
};

// Tries the digits as an integer first and falls back to the real only when that cannot be exact.
// `end` is reported even when the value is out of range, so a caller can tell how far the number
// reached.
CoercionLeadingNumber coercionLeadingNumber(std::string_view text) {
    const LeadingReal real = leadingReal(text);
    if (real.end == text.data()) {
        return {std::nullopt, real.end};
    }
    std::int64_t digits = 0;
    const auto [digitsEnd, digitsError] = std::from_chars(real.digits, real.end, digits);
    // Without an exponent, a fraction only cuts towards zero what the digits before it say exactly.
    if (digitsEnd != real.digits && std::find_if(digitsEnd, real.end, coercionIsExponentMark) == real.end) {
        return {digitsError == std::errc() ? std::optional(digits) : std::nullopt, real.end};
    }
    return {real.error == std::errc() ? wholePart(real.value) : std::nullopt, real.end};
}

// 12.0 becomes "12" and 12.7 stays "12.7". From 1e15 on, std::to_chars picks the shorter notation,
// so 1e15 itself becomes "1e+15".
std::string shortestText(double number) {
    if (std::trunc(number) == number && std::fabs(number) < kPlainDigitsLimit) {
        return std::to_string(static_cast<std::int64_t>(number));
    }
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    if (error != std::errc()) {
        return {};
    }
    return std::string(buffer.data(), end);
}

// `word` must be given in lower case, since only `text` is folded. The folding covers ASCII
// letters and does not depend on the locale.
bool equalsWord(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char lower =
            (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (lower != word[i]) {
            return false;
        }
    }
    return true;
}

// True means a value was written, even one equal to what the field held. An optional field is not
// cleared when the conversion fails; it keeps its old content.
template <class Field, class Converted>
bool assignIfPresent(Field& field, const std::optional<Converted>& converted) {
    if (!converted) {
        return false;
    }
    field = *converted;
    return true;
}

}  // namespace

std::optional<std::string> textFromValue(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        // Signed and unsigned integers are printed from their own types, because a detour through
        // double would change the last digits of ids beyond 2^53.
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return shortestText(value.get<double>());
        case nlohmann::json::value_t::boolean:
            return std::string(value.get<bool>() ? "1" : "0");
        default:
            return std::nullopt;
    }
}

std::optional<double> realFromValue(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            // Integers beyond 2^53 are rounded here to a double that can hold them;
            // integerFromValue keeps them exact.
            return value.get<double>();
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? 1.0 : 0.0;
        case nlohmann::json::value_t::string:
            return numberSpelledBy(value.get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

std::optional<std::int64_t> integerFromText(std::string_view text, NumberInText rule) {
    text = os::trimWhitespace(text);
    const auto [value, end] = coercionLeadingNumber(text);
    // For "12abc" the number ends after the "2": Leading answers 12, Whole answers nothing. The
    // trim comes first so that trailing spaces do not count as unread text.
    if (rule == NumberInText::Whole && end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> integerFromValue(const nlohmann::json& value, NumberInText rule) {
    switch (value.type()) {
        case nlohmann::json::value_t::number_integer:
            return value.get<std::int64_t>();
        case nlohmann::json::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            // 2^63 and above would turn negative in the cast, so such a number is refused instead
            // of wrapped.
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(number);
        }
        case nlohmann::json::value_t::number_float:
            return wholePart(value.get<double>());
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case nlohmann::json::value_t::string:
            return integerFromText(value.get_ref<const std::string&>(), rule);
        default:
            return std::nullopt;
    }
}

// The words are tried before the numbers, and a string that is neither falls through to
// realFromValue: "Yes" is true, "0.0" is false, "maybe" gives nothing.
std::optional<bool> booleanFromValue(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_string()) {
        const auto text = os::trimWhitespace(value.get_ref<const std::string&>());
        if (equalsWord(text, "true") || equalsWord(text, "yes")) {
            return true;
        }
        if (equalsWord(text, "false") || equalsWord(text, "no")) {
            return false;
        }
    }
    const auto real = realFromValue(value);
    if (!real) {
        return std::nullopt;
    }
    return *real != 0.0;
}

bool assignFromValue(std::string& field, const nlohmann::json& value) {
    return assignIfPresent(field, textFromValue(value));
}

bool assignFromValue(std::optional<std::string>& field, const nlohmann::json& value) {
    return assignIfPresent(field, textFromValue(value));
}

bool assignFromValue(int& field, const nlohmann::json& value) {
    const auto number = integerFromValue(value);
    // The conversion works in 64 bits, so the narrower range needs its own test: 3000000000 is a
    // valid whole number but does not fit a 32-bit int, and the field stays as it was.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
        return false;
    }
    field = static_cast<int>(*number);
    return true;
}

bool assignFromValue(std::int64_t& field, const nlohmann::json& value) {
    return assignIfPresent(field, integerFromValue(value));
}

bool assignFromValue(std::optional<std::int64_t>& field, const nlohmann::json& value) {
    return assignIfPresent(field, integerFromValue(value));
}

bool assignFromValue(double& field, const nlohmann::json& value) {
    return assignIfPresent(field, realFromValue(value));
}

bool assignFromValue(std::optional<double>& field, const nlohmann::json& value) {
    return assignIfPresent(field, realFromValue(value));
}

bool assignFromValue(bool& field, const nlohmann::json& value) {
    return assignIfPresent(field, booleanFromValue(value));
}

bool assignFromValue(nlohmann::json& field, const nlohmann::json& value) {
    field = value;
    return true;
}

}  // namespace os
