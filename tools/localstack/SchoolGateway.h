#pragma once

#include "support/LoopbackApiServer.h"

namespace lumesca::localstack {

class SchoolStore;

// Answers the gateway's commands from the school's store: accounts and login, the contacts list and the
// class status, and the home-school messages (sending stores them, lists read them back). Requests that need
// a session and carry no token of a session the store issued are answered as an expired session.
void serveSchoolGateway(test::LoopbackApiServer& gateway, SchoolStore& store);

}  // namespace lumesca::localstack
