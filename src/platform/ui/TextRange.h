#pragma once

#include <cstddef>
#include <limits>

namespace ui {

// A range of UTF-16 code units, as the phone counts text positions.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    static constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();
    static constexpr TextRange notFound() { return {kNotFound, 0}; }

    std::size_t end() const { return location + length; }
    bool isNotFound() const { return location == kNotFound; }
    bool contains(std::size_t index) const { return index >= location && index < end(); }
    bool operator==(const TextRange&) const = default;
};

}  // namespace ui
