#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// The profile's screens and the contacts' invitations: personal details and settings (what the editor
// sends comes back when it asks again), the class-network plan's usage, share texts, greetings, contact
// search and the student archives.
std::vector<StackRow> stackProfileRows();
// The lists its rows keep.
std::vector<StackKeptList> stackProfileKeptLists();

}  // namespace lumesca::localstack
