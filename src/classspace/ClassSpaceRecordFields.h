#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// How the class-space records read one reply dictionary: a missing text is empty, an integer may come as a
// number or as its text, and one that is missing, unreadable or beyond the 64-bit range (1e300, "nan") is 0.
namespace lumesca::classspace_fields {

std::string text(const nlohmann::json& dictionary, std::string_view key);
std::int64_t integer(const nlohmann::json& dictionary, std::string_view key);

}  // namespace lumesca::classspace_fields
