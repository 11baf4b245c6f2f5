#pragma once

#include <spdlog/spdlog.h>

// Debug lines of the text and date utilities. Goes straight to spdlog until the app's logging front
// (file, function and line capture, its own line format) is in place; then this forwards to it.
#define LUMESCA_TEXT_LOG_DEBUG(...) ::spdlog::debug(__VA_ARGS__)
