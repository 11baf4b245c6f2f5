/*
 * Getters that look up one key in a JSON dictionary and convert the value without failing on a
 * missing key or wrong type. Each starts at one lookup that yields a pointer or null, then a
 * shared integer, real or container helper converts the value, and the public functions mostly
 * pick the helper's width and whether texts count. The null-stripping pair works apart from this:
 * the two functions call each other through a helper to walk nested values. Nothing is kept
 * between calls.
 */
#include "vtrexpress/VTRESafeValue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/os/KeyValueCoercion.h"
#include "platform/os/LeadingReal.h"
#include "platform/os/TextTrim.h"

namespace vtre {
namespace {

// The pointer aims into `dictionary`, so it holds only while that value lives unchanged. A key
// stored with a JSON null gives a non-null pointer; callers sort that case out by type.
const nlohmann::json* valueForKey(const nlohmann::json& dictionary, std::string_view key) {
    if (!dictionary.is_object()) {
        return nullptr;
    }
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &*found;
}

// The library's is_number() is false for true and false, so booleans are asked for separately.
bool isNumber(const nlohmann::json& value) {
    return value.is_number() || value.is_boolean();
}

// Which values an integer getter converts: numbers only, or numbers and texts.
enum class SafeValueTexts { Refused, Read };

// Missing keys, refused types and failed conversions all end as 0, so a caller cannot tell them
// from a stored 0.
template <class Integer>
Integer integerForKey(const nlohmann::json& dictionary, std::string_view key, SafeValueTexts texts) {
    const nlohmann::json* value = valueForKey(dictionary, key);
    if (value == nullptr || !(isNumber(*value) || (texts == SafeValueTexts::Read && value->is_string()))) {
        return 0;
    }
    const auto integer = os::integerFromValue(*value, os::NumberInText::Leading);
    if (!integer) {
        return 0;
    }
    using Limits = std::numeric_limits<Integer>;
    // Clamped while still 64 bits wide, since the cast alone would wrap: 300 read as an 8-bit
    // integer gives 127, not 44.
    return static_cast<Integer>(std::clamp<std::int64_t>(*integer, Limits::min(), Limits::max()));
}

// The real number a text starts with, white space before it skipped; nothing for a text that starts with
// none, with a word ("inf", "nan") or with a number no double holds.
std::optional<double> safeValueLeadingReal(std::string_view text) {
    text = os::trimWhitespace(text);
    const os::LeadingReal real = os::leadingReal(text);
    // `text` is already the trimmed view here, so an end equal to its start means no character was
    // read as a number.
    if (real.end == text.data() || real.error != std::errc() || !std::isfinite(real.value)) {
        return std::nullopt;
    }
    return real.value;
}

double doubleForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* value = valueForKey(dictionary, key);
    if (value == nullptr) {
        return 0;
    }
    if (isNumber(*value)) {
        return os::realFromValue(*value).value_or(0);
    }
    if (value->is_string()) {
        return safeValueLeadingReal(value->get_ref<const std::string&>()).value_or(0);
    }
    return 0;
}

// One sign at most is dropped, then leading zeros: "-0012" reaches '1' and is true, "000" runs out
// of characters and "0.5" stops at the point, both false.
bool textStartsTrue(std::string_view text) {
    text = os::trimWhitespace(text);
    if (text.empty()) {
        return false;
    }
    if (text.front() == 'Y' || text.front() == 'y' || text.front() == 'T' || text.front() == 't') {
        return true;
    }
    if (text.front() == '+' || text.front() == '-') {
        text.remove_prefix(1);
    }
    const auto digit = text.find_first_not_of('0');
    return digit != std::string_view::npos && text[digit] >= '1' && text[digit] <= '9';
}

// Returns a copy, so changing the result leaves `dictionary` alone. The fallback is built from
// `type` itself: [] for an array, {} for an object.
nlohmann::json containerForKey(const nlohmann::json& dictionary, std::string_view key,
                               nlohmann::json::value_t type) {
    const nlohmann::json* value = valueForKey(dictionary, key);
    if (value != nullptr && value->type() == type) {
        return *value;
    }
    return nlohmann::json(type);
}

// Recursion goes one level deeper for each nested container; other values are copied as they are.
nlohmann::json withoutNull(const nlohmann::json& value) {
    if (value.is_null()) {
        return "";
    }
    if (value.is_object()) {
        return vtre_dictionaryByRemoveNULL(value);
    }
    if (value.is_array()) {
        return vtre_arrayByRemoveNULL(value);
    }
    return value;
}

}  // namespace

std::string vtre_stringValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* value = valueForKey(dictionary, key);
    if (value == nullptr) {
        return {};
    }
    if (value->is_string()) {
        // Taken as the plain text, because dump() would add quotes and escapes.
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

std::int8_t vtre_charValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    return integerForKey<std::int8_t>(dictionary, key, SafeValueTexts::Refused);
}

std::int16_t vtre_shortValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    return integerForKey<std::int16_t>(dictionary, key, SafeValueTexts::Refused);
}

std::int32_t vtre_intValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    return integerForKey<std::int32_t>(dictionary, key, SafeValueTexts::Read);
}

// Differs from the long long getter only in refusing texts: "42" gives 0 here and 42 there.
std::int64_t vtre_longValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    return integerForKey<std::int64_t>(dictionary, key, SafeValueTexts::Refused);
}

std::int64_t vtre_longlongValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    return integerForKey<std::int64_t>(dictionary, key, SafeValueTexts::Read);
}

std::int64_t vtre_integerValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    return integerForKey<std::int64_t>(dictionary, key, SafeValueTexts::Read);
}

bool vtre_boolValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* value = valueForKey(dictionary, key);
    if (value == nullptr) {
        return false;
    }
    if (isNumber(*value)) {
        const double number = os::realFromValue(*value).value_or(0);
        // NaN compares unequal to 0, so it needs its own test to count as false. The number 0.5 is
        // true, though the text "0.5" is not.
        return number != 0 && !std::isnan(number);
    }
    return value->is_string() && textStartsTrue(value->get_ref<const std::string&>());
}

float vtre_floatValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    const double number = doubleForKey(dictionary, key);
    // Out of the float range the cast itself is undefined: give the infinity a float conversion rounds to.
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
        return number > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(number);
}

double vtre_doubleValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    return doubleForKey(dictionary, key);
}

double vtre_timeIntervalValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    return doubleForKey(dictionary, key);
}

nlohmann::json vtre_arrayValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    return containerForKey(dictionary, key, nlohmann::json::value_t::array);
}

nlohmann::json vtre_dictValueForKey(const nlohmann::json& dictionary, std::string_view key) {
    return containerForKey(dictionary, key, nlohmann::json::value_t::object);
}

// Keys whose value was null stay: {"a": null, "b": [null, 1]} becomes {"a": "", "b": ["", 1]}.
nlohmann::json vtre_dictionaryByRemoveNULL(const nlohmann::json& dictionary) {
    auto stripped = nlohmann::json::object();
    if (dictionary.is_object()) {
        for (const auto& [key, value] : dictionary.items()) {
            stripped[key] = withoutNull(value);
        }
    }
    return stripped;
}

// Each element keeps its index, as a null is replaced and not dropped.
nlohmann::json vtre_arrayByRemoveNULL(const nlohmann::json& array) {
    auto stripped = nlohmann::json::array();
    if (array.is_array()) {
        for (const auto& element : array) {
            stripped.push_back(withoutNull(element));
        }
    }
    return stripped;
}

std::optional<nlohmann::json> vtre_safe_objectAtIndex(const nlohmann::json& array, std::size_t index) {
    // Both tests must precede the indexing: the library throws when a non-array is indexed by
    // number, and reading past the end of a const array is undefined. A null element still comes
    // back as a value, not as nothing.
    if (!array.is_array() || index >= array.size()) {
        return std::nullopt;
    }
    return array[index];
}

}  // namespace vtre
