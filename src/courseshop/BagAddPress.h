#pragma once

#include <optional>
#include <string_view>

#include "foundation/AccountPresses.h"

namespace lumesca {

// The press of adding a course to the bag: one add of a course at a time for the account, from the course
// page or a last-lecture row, however often either is opened; none while one is out.
inline std::optional<OnePress::Press> pressToAddToBag(std::string_view courseId) {
    return AccountPresses::shared().press("add to bag", courseId);
}

}  // namespace lumesca
