#include "foundation/DataGetters.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "foundation/ValueText.h"

namespace lumesca {
namespace {

const nlohmann::json* dtoEntry(const nlohmann::json& dictionary, std::string_view key) {
    if (!dictionary.is_object()) {
        return nullptr;
    }
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &*found;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

double leadingDecimalValue(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size() && isBlank(text[position])) {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    const std::size_t start = position;
    std::size_t digits = 0;
    while (position < text.size() && isDigit(text[position])) {
        ++position;
        ++digits;
    }
    if (position < text.size() && text[position] == '.') {
        ++position;
        while (position < text.size() && isDigit(text[position])) {
            ++position;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    bool negativeExponent = false;
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        std::size_t exponent = position + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            negativeExponent = text[exponent] == '-';
            ++exponent;
        }
        if (exponent < text.size() && isDigit(text[exponent])) {
            position = exponent;
            while (position < text.size() && isDigit(text[position])) {
                ++position;
            }
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + position, value);
    if (error == std::errc::result_out_of_range) {
        value = negativeExponent ? 0.0 : HUGE_VAL;
    } else if (error != std::errc() || end == text.data() + start) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::optional<std::string> dtoStringForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = dtoEntry(dictionary, key);
    if (!entry) {
        return std::nullopt;
    }
    if (entry->is_string()) {
        return entry->get<std::string>();
    }
    if (entry->is_number() || entry->is_boolean()) {
        return numberText(*entry);
    }
    return std::nullopt;
}

std::optional<nlohmann::json> dtoNumberForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = dtoEntry(dictionary, key);
    if (!entry) {
        return std::nullopt;
    }
    if (entry->is_number() || entry->is_boolean()) {
        return *entry;
    }
    if (entry->is_string()) {
        return nlohmann::json(leadingDecimalValue(entry->get_ref<const std::string&>()));
    }
    return std::nullopt;
}

std::optional<nlohmann::json> dtoArrayForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = dtoEntry(dictionary, key);
    if (!entry || !entry->is_array()) {
        return std::nullopt;
    }
    return *entry;
}

}  // namespace lumesca
