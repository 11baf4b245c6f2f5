/*
 * Builds query strings from JSON objects and percent-encodes text byte by byte. The two functions
 * are independent: appendParam does not escape what it joins.
 */
#include "foundation/StringUrl.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace lumesca::StringUrl {
namespace {

std::string queryValueText(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return "<null>";
    }
    // Handled before dump, which would write "true" and "false".
    if (value.is_boolean()) {
        return value.get<bool>() ? "1" : "0";
    }
    // Numbers come out as JSON writes them, nested objects and lists as compact JSON.
    return value.dump();
}

}  // namespace

std::string appendParam(std::string_view base, const nlohmann::json& params) {
    std::string url(base);
    url += '?';
    if (!params.is_object()) {
        return url;
    }
    bool first = true;
    for (const auto& [key, value] : params.items()) {
        if (!first) {
            url += '&';
        }
        first = false;
        url += key;
        url += '=';
        url += queryValueText(value);
    }
    return url;
}

std::string escapedUrl(std::string_view text) {
    // Because "%" is in the list, an existing "%20" does not become "%2520".
    constexpr std::string_view kAllowed = "!#$%&'()*+,-./:;=?@[]_~";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative; as unsigned they print as
        // two digits, so U+4E2D becomes "%E4%B8%AD".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= 'A' && byte <= 'Z') || kAllowed.find(c) != std::string_view::npos;
        if (plain) {
            escaped += c;
        } else {
            escaped += fmt::format("%{:02X}", byte);
        }
    }
    return escaped;
}

}  // namespace lumesca::StringUrl
