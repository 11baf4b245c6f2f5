#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// Form fields in the order they are sent. Names may repeat.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Encodes fields as an application/x-www-form-urlencoded body, the way the WHATWG URL standard's form
// serializer (and so every browser form) does: the UTF-8 bytes of names and values are kept when they are
// ASCII letters, digits or one of "*-._", a space becomes "+", and every other byte becomes "%XX" with
// upper-case hex digits. Pairs are joined by "&" in the given order.
std::string formEncode(const FormFields& fields);

// Percent-encodes one name or value by the same rules.
std::string formEncodeComponent(std::string_view text);

}  // namespace net
