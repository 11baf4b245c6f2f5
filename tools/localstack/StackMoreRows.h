#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// The office messages and the message extras (status lists, today's and the latest message, votes,
// resending), self-registration and opening the service, invitations and temporary groups, and the class
// space's older discussion board on its own host.
std::vector<StackRow> stackMoreRows();
// The lists its rows keep.
std::vector<StackKeptList> stackMoreKeptLists();

}  // namespace lumesca::localstack
