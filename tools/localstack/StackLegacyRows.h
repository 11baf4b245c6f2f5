#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// The older interfaces server's paths: albums, diaries, notices, questions, the micro classroom, products,
// short posts and the like. Their lists are kept lists: what the client adds, edits or deletes is there
// when it asks again.
std::vector<StackRow> stackLegacyRows();
std::vector<StackKeptList> stackLegacyKeptLists();

}  // namespace lumesca::localstack
