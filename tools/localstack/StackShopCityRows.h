#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// The course shop's packages, free trials and search, the city channel's resources, topics and activities.
std::vector<StackRow> stackShopCityRows();
// The lists its rows keep.
std::vector<StackKeptList> stackShopCityKeptLists();

}  // namespace lumesca::localstack
