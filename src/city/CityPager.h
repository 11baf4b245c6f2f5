#pragma once

#include <cstdint>
#include <string>

namespace lumesca {

// How the city channel's paged requests count: ten records a page, page numbers written as plain integers
// ("%zi"). The lists themselves page through the shared paged list.
struct CityPager {
    static constexpr std::int64_t kPageSize = 10;

    static std::string pageText(std::int64_t page) { return std::to_string(page); }
};

}  // namespace lumesca
