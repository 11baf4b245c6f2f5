#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// How the class-space records read one reply dictionary: a missing text is empty, a missing or unreadable
// integer is 0, and an integer may come as a number or as its text.
namespace lumesca::classspace_fields {

std::string text(const nlohmann::json& dictionary, std::string_view key);
std::int64_t integer(const nlohmann::json& dictionary, std::string_view key);

}  // namespace lumesca::classspace_fields
