#pragma once

#include <string>
#include <string_view>

namespace lumesca::StringReplace {

// Every occurrence of `found` replaced, left to right, never looking again at what was put in (so
// replacing "aa" by "a" in "aaaa" gives "aa"). Whether anything was replaced.
bool replaceEverywhere(std::string& text, std::string_view found, std::string_view replacement);

}  // namespace lumesca::StringReplace
