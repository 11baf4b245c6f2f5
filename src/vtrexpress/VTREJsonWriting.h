#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vtre {

enum class VTREJsonLayout { Compact, Pretty };

// `value` as JSON text, compact or pretty-printed (two spaces of indentation), or nothing when it cannot be
// written as JSON exactly: a number that is not finite (the writer would quietly turn it into null) or a
// text that is not UTF-8.
std::optional<std::string> exactJsonText(const nlohmann::json& value, VTREJsonLayout layout);

}  // namespace vtre
