#pragma once

#include <algorithm>
#include <cstddef>

namespace ui {

// Counts of the work a page asks of the layout engine, which a stranger's page may make as large as it likes:
// they stop at kWebPageWorkLargest instead of wrapping round to a small number that would pass every bound.
inline constexpr std::size_t kWebPageWorkLargest = std::size_t{1} << 62U;

constexpr std::size_t webPageWorkSum(std::size_t a, std::size_t b) {
    return std::min(kWebPageWorkLargest, std::min(a, kWebPageWorkLargest) + std::min(b, kWebPageWorkLargest));
}

constexpr std::size_t webPageWorkProduct(std::size_t a, std::size_t b) {
    return b != 0 && a > kWebPageWorkLargest / b ? kWebPageWorkLargest : a * b;
}

}  // namespace ui
