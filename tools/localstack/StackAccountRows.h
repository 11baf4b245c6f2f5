#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// Registration, passwords and the older logins, the splash picture, the feedback and the API server's
// account paths: what the login and the profile's account screens send.
std::vector<StackRow> stackAccountRows();

}  // namespace lumesca::localstack
