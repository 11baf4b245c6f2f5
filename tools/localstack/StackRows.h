#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// Every row the stack answers, gathered from each area's rows.
std::vector<StackRow> everyStackRow();

}  // namespace lumesca::localstack
