/*
 * Keeps header fields in one vector, so repeated names survive in order and each lookup is a
 * linear scan that matches names through equalsIgnoringCase().
 */
#include "platform/net/HttpHeaders.h"

#include <algorithm>

namespace net {

// Folds just A to Z, whatever the locale: 'C' (67) becomes 'c' (99), while other bytes must match
// exactly. Texts of different lengths are unequal.
bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return std::ranges::equal(left, right, [&](char a, char b) { return lower(a) == lower(b); });
}

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) : fields_(fields) {}

void HttpHeaders::add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::set(std::string name, std::string value) {
    // Has to precede the moves below, which may leave name empty. The new field lands at the end,
    // not where the old one stood.
    remove(name);
    add(std::move(name), std::move(value));
}

bool HttpHeaders::remove(std::string_view name) {
    return std::erase_if(fields_, [&](const Field& field) { return equalsIgnoringCase(field.first, name); }) >
           0;
}

std::optional<std::string> HttpHeaders::get(std::string_view name) const {
    const auto found = std::ranges::find_if(
        fields_, [&](const Field& field) { return equalsIgnoringCase(field.first, name); });
    if (found == fields_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool HttpHeaders::contains(std::string_view name) const {
    return get(name).has_value();
}

}  // namespace net
