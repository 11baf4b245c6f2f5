#pragma once

#include <string>
#include <vector>

#include "foundation/InfoItem.h"

namespace lumesca {

// One titled section of an info grid: the home tabs' news strip and the course shop's watch history.
struct InfoCollectionManager {
    std::string infoSectionTitle;
    // The header's right button; empty for none.
    std::string infoSectionRightBtnName;
    std::vector<InfoItem> infoItems;
};

}  // namespace lumesca
