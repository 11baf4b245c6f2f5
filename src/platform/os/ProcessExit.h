#pragma once

#include <functional>

namespace os {

// Ends the process through a seam, so tests can see that the app wanted to quit (a forced update, a fatal
// start-up failure) without losing the test binary. By default it calls std::exit(code). A test handler may
// return, so callers must not rely on exitProcess never returning.
void exitProcess(int code);

using ExitHandler = std::function<void(int code)>;
void setExitHandler(ExitHandler handler);
void restoreExitHandler();

}  // namespace os
