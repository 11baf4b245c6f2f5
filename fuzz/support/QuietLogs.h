#pragma once

#include <spdlog/spdlog.h>

#include "foundation/Log.h"

// Millions of runs need no log: readers log each damaged input they refuse, and writing those lines would
// take most of a run.
inline void quietFuzzLogs() {
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
}

// The same for targets whose code logs through the app's logger, which is made first so the level reaches
// it. Only targets that link the foundation library call it.
inline void quietAppFuzzLogs() {
    lumesca::logging::enabled(lumesca::logging::Level::Error);
    quietFuzzLogs();
}
