/*
 * Stores a page number and its record count, made signed.
 */
#include "city/CityPager.h"

namespace lumesca {

void CityPager::accept(std::int64_t page, std::size_t count) {
    page_ = page;
    lastCount_ = static_cast<std::int64_t>(count);
}

}  // namespace lumesca
