#pragma once

#include <optional>
#include <string>

namespace lumesca {

// One entry of an icon grid: the home tabs' grids and the course shop's. The holder of a grid's items
// shares them with the screen that marks them new, so an item is kept by shared_ptr.
struct CollectionItem {
    std::string iconName;  // image shipped with the app
    std::string iconUrl;   // a remote icon; the home grid does not load it
    std::string itemTitle;
    std::string iconID;
    bool bHasNewMsg = false;  // shows the red dot
    // The screen class the entry opens, for the home tabs.
    std::optional<std::string> subClassName;
    bool isApp = false;  // an app of the app centre
};

}  // namespace lumesca
