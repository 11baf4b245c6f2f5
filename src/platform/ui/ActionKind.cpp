/*
 * Orders kinds and drops repeats; sorting comes first because std::unique removes only
 * neighbouring equals, so b, a, b becomes a, b.
 */
#include "platform/ui/ActionKind.h"

#include <algorithm>

namespace ui {

std::vector<std::string> sortedActionKinds(std::vector<std::string> kinds) {
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    return kinds;
}

}  // namespace ui
