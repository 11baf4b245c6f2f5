#pragma once

#include <cstdio>
#include <string_view>

#include <fmt/format.h>

namespace lumesca {

// The plain system log: one line on standard error, outside the logging framework, for the few start-up
// and notification callbacks that write there.
inline void systemLog(std::string_view message) {
    fmt::print(stderr, "{}\n", message);
    std::fflush(stderr);
}

}  // namespace lumesca
