#include "foundation/Money.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "foundation/ValueText.h"

namespace lumesca::Money {
namespace {

constexpr std::int64_t kMoneyFenPerYuan = 100;

bool moneyIsDigit(char character) {
    return character >= '0' && character <= '9';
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
    if (value.is_string()) {
        return fenFromYuan(value.get_ref<const std::string&>());
    }
    if (value.is_number()) {
        return fenFromYuan(numberText(value));
    }
    return std::nullopt;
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
