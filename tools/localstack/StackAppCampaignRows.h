#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// The app centre's ordering (authorisation, payment codes, the app's address) and the campaigns: a running
// shake campaign with its chances, the prize won, sign-in, shares and the phone check for prizes.
std::vector<StackRow> stackAppCampaignRows();

}  // namespace lumesca::localstack
