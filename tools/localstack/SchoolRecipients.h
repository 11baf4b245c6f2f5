#pragma once

#include "support/LoopbackApiServer.h"

namespace lumesca::localstack {

class SchoolStore;

// Answers the composers' recipient picker ("getHomeSchoolGroupInfo"): one group per class the session's
// teacher teaches, its members the class's parents.
void serveSchoolRecipients(test::LoopbackApiServer& gateway, const SchoolStore& store);

}  // namespace lumesca::localstack
