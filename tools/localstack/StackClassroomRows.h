#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// Classes and friends: finding, joining, approving and leaving classes and schools, the class's members and
// visiting card, and friendships.
std::vector<StackRow> stackClassroomRows();
// The lists its rows keep.
std::vector<StackKeptList> stackClassroomKeptLists();

}  // namespace lumesca::localstack
