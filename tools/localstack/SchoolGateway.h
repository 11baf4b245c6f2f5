#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

class SchoolStore;

// The gateway's commands answered from the school's store: accounts and login, the contacts list and the
// class status, and the home-school messages (sending stores them, lists read them back).
std::vector<StackRow> schoolGatewayRows();

// Those rows alone on a gateway of the caller's, for a test that serves the school's people and messages
// beside servers of its own.
void serveSchoolGateway(test::LoopbackApiServer& gateway, SchoolStore& store);

}  // namespace lumesca::localstack
