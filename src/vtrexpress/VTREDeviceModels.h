#pragma once

#include <optional>
#include <string_view>

namespace vtre {

// The marketing name, with model numbers, of a hardware machine identifier ("iPhone7,2" gives
// "iPhone 6 (A1549/A1586)"); nothing for identifiers the table does not know (every newer device).
// Identifiers compare exactly, case included.
std::optional<std::string_view> deviceModelName(std::string_view machineIdentifier);

}  // namespace vtre
