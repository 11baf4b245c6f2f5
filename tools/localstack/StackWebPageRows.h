#pragma once

#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// The service's web pages that the client opens by their address: the timetables, the prize centre, the
// second-parent offer, the experience page, the city channel's and the featured news' detail pages, the
// app payment and promotion pages, the course shop's membership page, the call plan's explanation and the
// class-network introduction. Each answers HTML as a phone's browser receives it.
std::vector<StackRow> stackWebPageRows();

}  // namespace lumesca::localstack
