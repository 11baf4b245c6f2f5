#pragma once

#include <string>
#include <string_view>

#include "StackTable.h"

namespace lumesca::localstack {

// The reply of a row answered from its data (see StackRow): its content, or the acceptance of a write, which
// is kept first.
test::ServerReply stackRowReply(const StackRequest& request);

// `content` with "{files}" and "{art}" made addresses on the school's file host.
std::string stackContentText(std::string_view content, const StackSchool& school);

}  // namespace lumesca::localstack
