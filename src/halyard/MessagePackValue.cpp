/*
 * Reads a held value as a number, a text or a map to search. Number readings convert between kinds
 * and fall back to 0, so a caller that must tell a real 0 from a wrong kind asks isNumber first.
 * Text and key lookups answer with nothing when the kind does not fit.
 */
#include "halyard/MessagePackValue.h"

#include <unicode/utf8.h>

namespace halyard {

bool MessagePackValue::isNumber() const {
    return isInteger() || isBool() || std::holds_alternative<float>(storage_) ||
           std::holds_alternative<double>(storage_);
}

bool MessagePackValue::isInteger() const {
    return std::holds_alternative<std::int64_t>(storage_) || std::holds_alternative<std::uint64_t>(storage_);
}

std::int64_t MessagePackValue::toInt64() const {
    return std::visit(
        [](const auto& value) -> std::int64_t {
            using Held = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Held, bool>) {
                return value ? 1 : 0;
            } else if constexpr (std::is_integral_v<Held>) {
                // An unsigned value above the signed range wraps: 2^64 - 1 reads as -1.
                return static_cast<std::int64_t>(value);
            } else if constexpr (std::is_floating_point_v<Held>) {
                // Out-of-range and NaN floats have no integer value; peers never send them.
                const double whole = static_cast<double>(value);
                // Written as a negated range so that NaN, which fails both comparisons, also lands
                // here; the bounds lie just inside 2^63, beyond which the cast is undefined.
                if (!(whole > -9.2e18 && whole < 9.2e18)) {
                    return 0;
                }
                return static_cast<std::int64_t>(whole);
            } else {
                return 0;
            }
        },
        storage_);
}

double MessagePackValue::toDouble() const {
    if (const auto* value = std::get_if<double>(&storage_)) {
        return *value;
    }
    if (const auto* value = std::get_if<float>(&storage_)) {
        return *value;
    }
    // Unsigned values are converted here because toInt64() would turn 2^63 into a negative number.
    if (const auto* value = std::get_if<std::uint64_t>(&storage_)) {
        return static_cast<double>(*value);
    }
    return static_cast<double>(toInt64());
}

std::optional<std::string> MessagePackValue::utf8Text() const {
    if (!isBytes()) {
        return std::nullopt;
    }
    const Bytes& raw = bytes();
    const auto length = static_cast<std::int32_t>(raw.size());
    // The walk below counts in 32 bits; a size of 2^32 + 5 would narrow to 5 and leave the rest
    // unchecked.
    if (static_cast<std::size_t>(length) != raw.size()) {
        return std::nullopt;
    }
    for (std::int32_t offset = 0; offset < length;) {
        UChar32 codePoint = 0;
        U8_NEXT(raw.data(), offset, length, codePoint);
        if (codePoint < 0) {
            return std::nullopt;
        }
    }
    return std::string(raw.begin(), raw.end());
}

const MessagePackValue* MessagePackValue::find(std::string_view key) const {
    if (!isMap()) {
        return nullptr;
    }
    for (const auto& [name, value] : map()) {
        if (name.isBytes() && std::string_view(reinterpret_cast<const char*>(name.bytes().data()),
                                               name.bytes().size()) == key) {
            // Points into this value's own map, so it lasts only as long as that map is unchanged.
            return &value;
        }
    }
    return nullptr;
}

}  // namespace halyard
