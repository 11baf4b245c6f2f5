#pragma once

#include <array>
#include <string_view>

namespace lumesca::test {

// What the HTTP library says when a request fails (a reset, a transfer cut off, a time-out, a name it could not
// resolve, an error status): words for the log only, never for a person to read on a screen.
inline constexpr std::array<std::string_view, 10> kHttpLibraryWords{
    "Recv failure", "Connection", "transfer closed", "Request failed", "timed out",
    "Timeout",      "Operation",  "Failure when receiving", "SSL", "resolve"};

// Whether shown text (a printed view tree, a screen's texts) holds any of the library's words.
inline bool showsHttpLibraryText(std::string_view shown) {
    for (const auto words : kHttpLibraryWords) {
        if (shown.find(words) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace lumesca::test
