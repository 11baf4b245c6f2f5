#pragma once

#include <cstdint>
#include <functional>

namespace halyard {

// The kit's standard time: seconds since 1970 by the device clock corrected by the server's difference,
// as the session keeps it. Message times and ids read it here, so they follow the session without making
// one: a source set with setStandardTimeSource replaces the session (tests; an empty one restores it).
std::int32_t standardTime();
void setStandardTimeSource(std::function<std::int32_t()> source);

}  // namespace halyard
