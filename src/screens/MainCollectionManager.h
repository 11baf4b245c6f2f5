#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screens/CollectionItem.h"

namespace lumesca {

// The content of a home grid: its entries in display order.
struct MainCollectionManager {
    std::string emotionName;
    std::vector<std::shared_ptr<CollectionItem>> emotions;
};

}  // namespace lumesca
