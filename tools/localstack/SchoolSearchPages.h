#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// The join-by-school road: the service's school search page (its areas, each area's schools, a tap on a
// school handing it to the client's "toRegisterInviteSchool"), the chosen school's grades and classes, and
// the subjects a teacher or the relations a parent joins with.
std::vector<StackRow> schoolSearchPageRows();

}  // namespace lumesca::localstack
