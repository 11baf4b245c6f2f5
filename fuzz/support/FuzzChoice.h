#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// An input whose first byte picks among a target's variants (a width, a status, a mode) and whose rest is
// the bytes under test. Nothing for the empty input.
struct FuzzChoice {
    std::uint8_t choice = 0;
    std::string_view bytes;
};

inline std::optional<FuzzChoice> splitFuzzChoice(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return std::nullopt;
    }
    return FuzzChoice{data[0], std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)};
}
