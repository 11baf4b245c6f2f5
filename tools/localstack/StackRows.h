#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// Every row the stack answers, gathered from each area's rows.
std::vector<StackRow> everyStackRow();

// Every list the school keeps, gathered from each area's lists; the rows name them.
std::vector<StackKeptList> everyKeptList();

}  // namespace lumesca::localstack
