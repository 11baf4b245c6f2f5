#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// A class's life beside its messages: the feed's uploads and albums, the class talk, the attendance
// calendar with leave requests, and the message extras (a timed send withdrawn, a message's linked page).
std::vector<StackRow> stackClassLifeRows();
// The lists its rows keep.
std::vector<StackKeptList> stackClassLifeKeptLists();

}  // namespace lumesca::localstack
