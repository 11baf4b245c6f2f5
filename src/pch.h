#pragma once

// Headers most library sources include, parsed once per build instead of once per unity batch. Only
// headers that no compile definition changes: a library that reuses this header must see it as it was made.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/os/JsonInstantiations.h"
