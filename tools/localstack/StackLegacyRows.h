#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// The older interfaces server's paths: albums, diaries, notices, questions, the micro classroom, products,
// short posts and the like. Lists answer a few seeded entries; what the client sends is kept.
std::vector<StackRow> stackLegacyRows();

}  // namespace lumesca::localstack
