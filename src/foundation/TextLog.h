#pragma once

#include "foundation/Log.h"

// Debug lines of the text and date utilities, through the app's logging front.
#define LUMESCA_TEXT_LOG_DEBUG(...) LOG_DEBUG(__VA_ARGS__)
