#include "foundation/Money.h"

#include <algorithm>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/ValueText.h"
#include "platform/os/TextTrim.h"

namespace lumesca::Money {
namespace {

constexpr std::int64_t kMoneyFenPerYuan = 100;
constexpr int kMoneyFenDecimals = 2;
constexpr std::int64_t kMoneyLargest = std::numeric_limits<std::int64_t>::max();
// Far past the length of any text, so an exponent held here still makes an amount beyond the limits or
// below a fen, as the exponent written would.
constexpr std::int64_t kMoneyExponentLimit = 1'000'000'000'000'000;

bool moneyIsDigit(char character) {
    return character >= '0' && character <= '9';
}

// The end of the run of digits that starts at `from`.
std::size_t moneyDigitsEnd(std::string_view text, std::size_t from) {
    while (from < text.size() && moneyIsDigit(text[from])) {
        ++from;
    }
    return from;
}

// The power of ten of an exponent at the start of `text` ("e3", "E-2"); 0 when none is there, so "12e" and
// "12em" are plain 12.
std::int64_t moneyExponent(std::string_view text) {
    if (text.empty() || (text.front() != 'e' && text.front() != 'E')) {
        return 0;
    }
    std::size_t at = 1;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const auto end = moneyDigitsEnd(text, at);
    std::int64_t exponent = 0;
    for (; at < end; ++at) {
        exponent = std::min(exponent * 10 + (text[at] - '0'), kMoneyExponentLimit);
    }
    return negative ? -exponent : exponent;
}

// The whole fen of a run of decimal digits of which the first `fenDigits` stand before the point once the
// amount is in fen (more than the run pads with zeros, none or fewer than none leaves a fraction of a fen),
// rounded half up on the first digit after them; the largest amount when that is beyond it.
std::int64_t moneyRoundedFen(std::string_view digits, std::int64_t fenDigits) {
    const auto first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return 0;
    }
    digits.remove_prefix(first);
    fenDigits -= static_cast<std::int64_t>(first);
    if (fenDigits > std::numeric_limits<std::int64_t>::digits10 + 1) {
        return kMoneyLargest;
    }
    const auto count = static_cast<std::int64_t>(digits.size());
    std::int64_t fen = 0;
    for (std::int64_t index = 0; index < fenDigits; ++index) {
        const int digit = index < count ? digits[static_cast<std::size_t>(index)] - '0' : 0;
        if (fen > (kMoneyLargest - digit) / 10) {
            return kMoneyLargest;
        }
        fen = fen * 10 + digit;
    }
    const bool roundsUp =
        fenDigits >= 0 && fenDigits < count && digits[static_cast<std::size_t>(fenDigits)] >= '5';
    return roundsUp && fen < kMoneyLargest ? fen + 1 : fen;
}

// A reply value read by a yuan text reader: a text as it is, a number through its shortest decimal text.
std::optional<std::int64_t> moneyFromValue(const nlohmann::json& value,
                                           std::optional<std::int64_t> (*readText)(std::string_view)) {
    if (value.is_string()) {
        return readText(value.get_ref<const std::string&>());
    }
    if (value.is_number()) {
        return readText(numberText(value));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> fenFromYuan(std::string_view text) {
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    std::int64_t yuan = 0;
    for (const char digit : whole) {
        if (!moneyIsDigit(digit)) {
            return std::nullopt;
        }
        if (yuan > (std::numeric_limits<std::int64_t>::max() - (digit - '0')) / 10) {
            return std::nullopt;
        }
        yuan = yuan * 10 + (digit - '0');
    }
    std::int64_t fen = 0;
    for (std::size_t index = 0; index < fraction.size(); ++index) {
        const char digit = fraction[index];
        if (!moneyIsDigit(digit)) {
            return std::nullopt;
        }
        if (index < 2) {
            fen += (digit - '0') * (index == 0 ? 10 : 1);
        } else if (digit != '0') {
            return std::nullopt;
        }
    }
    if (yuan > (std::numeric_limits<std::int64_t>::max() - fen) / kMoneyFenPerYuan) {
        return std::nullopt;
    }
    return yuan * kMoneyFenPerYuan + fen;
}

std::optional<std::int64_t> fenFromYuanValue(const nlohmann::json& value) {
    return moneyFromValue(value, fenFromYuan);
}

std::optional<std::int64_t> fenFromLeadingYuan(std::string_view text) {
    text = os::trimWhitespace(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    const auto wholeEnd = moneyDigitsEnd(text, 0);
    std::string digits(text.substr(0, wholeEnd));
    auto end = wholeEnd;
    if (end < text.size() && text[end] == '.') {
        const auto fractionEnd = moneyDigitsEnd(text, end + 1);
        digits.append(text.substr(end + 1, fractionEnd - end - 1));
        end = fractionEnd;
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    // Rounding the magnitude half up rounds the amount half away from zero.
    const std::int64_t fen = moneyRoundedFen(
        digits, static_cast<std::int64_t>(wholeEnd) + kMoneyFenDecimals + moneyExponent(text.substr(end)));
    return negative ? -fen : fen;
}

std::optional<std::int64_t> fenFromLeadingYuanValue(const nlohmann::json& value) {
    return moneyFromValue(value, fenFromLeadingYuan);
}

std::int64_t saturatedSum(std::int64_t first, std::int64_t second) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(first, second, &sum)) {
        return second > 0 ? kMoneyLargest : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

std::string yuanText(std::int64_t fen) {
    const bool negative = fen < 0;
    // Work with the magnitude as unsigned so the smallest amount has one too.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(fen + 1)) + 1 : static_cast<std::uint64_t>(fen);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / kMoneyFenPerYuan);
    const auto cents = magnitude % kMoneyFenPerYuan;
    if (cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) {
            text += static_cast<char>('0' + cents % 10);
        }
    }
    return text;
}

}  // namespace lumesca::Money
