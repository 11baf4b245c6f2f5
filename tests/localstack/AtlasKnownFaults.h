#pragma once

#include <span>
#include <string_view>

#include "support/LookCheck.h"

namespace lumesca::test {

// A finding of the look check on an atlas screen that is known: a fault not mended yet (the to-do list of how
// the screens look), or colours the screen itself gives its text and what lies behind it, which are its look
// and stay. A finding is known when it is of `kind`, lies on the screen class `screen` ("*" for any) and its
// description holds `needle`. Mend the screen, then drop its line; `reason` says which it is.
struct AtlasKnownFault {
    LookFinding::Kind kind;
    std::string_view screen;
    std::string_view needle;
    std::string_view reason;
};

std::span<const AtlasKnownFault> atlasKnownFaults();

// The known fault that covers `finding`; nothing when it is new.
const AtlasKnownFault* knownAtlasFault(const LookFinding& finding);

}  // namespace lumesca::test
