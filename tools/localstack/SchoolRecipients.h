#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

class SchoolStore;

// Answers the composers' recipient picker ("getHomeSchoolGroupInfo"): one group per class the session's
// teacher teaches, its members the class's parents.
std::vector<StackRow> schoolRecipientRows();

}  // namespace lumesca::localstack
