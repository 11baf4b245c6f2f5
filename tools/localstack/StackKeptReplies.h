#pragma once

#include "StackTable.h"

namespace lumesca::localstack {

// The reply of a row that names a kept list (see StackKept): the list read, or changed as the request says.
// A change whose request lacks what it needs is refused with "参数错误", a change or read of an entry that is
// not there with the list's own text.
test::ServerReply stackKeptReply(const StackRequest& request);

// The kept list of that name; nothing when no area has one.
const StackKeptList* stackKeptList(std::string_view name);

}  // namespace lumesca::localstack
