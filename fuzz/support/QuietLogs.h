#pragma once

#include <spdlog/spdlog.h>

// Millions of runs need no log: readers log each damaged input they refuse, and writing those lines would
// take most of a run. A target whose code logs through the app's logger makes that logger exist first
// (lumesca::logging::enabled), so the level reaches it.
inline void quietFuzzLogs() {
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
}
