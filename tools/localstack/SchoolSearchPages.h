#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// The join-by-school road's page on the service: the school search page, its areas, each area's schools,
// and a tap on a school handing it to the client's "toRegisterInviteSchool". The chosen school's grades and
// classes and the items a role joins with are rows of the registration's own.
std::vector<StackRow> schoolSearchPageRows();

}  // namespace lumesca::localstack
