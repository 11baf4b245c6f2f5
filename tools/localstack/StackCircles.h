#pragma once

#include <vector>

#include "SchoolTables.h"
#include "StackTable.h"

namespace lumesca::localstack {

// The topic circles: seeded circles with their labels, posts and comments, in tables of the school's file.
// Posts and comments the client sends are kept there and listed with the seeded ones.
SchoolTableSet stackCircleTables();

// Answers the circle list, a circle's posts (by label and search text), a post's detail and comments, the
// user's own posts and replies, and takes new posts, comments, praise and post pictures.
std::vector<StackRow> stackCircleRows();

}  // namespace lumesca::localstack
