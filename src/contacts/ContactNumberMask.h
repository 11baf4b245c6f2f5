#pragma once

#include <string>
#include <string_view>

namespace lumesca::ContactNumberMask {

// The number with "****" in place of up to four characters starting eight before its end, or at its start
// when it is shorter: an 11-digit number hides its digits 4 to 7. Characters are counted in UTF-16 units
// and a surrogate pair is never split. An empty number stays empty.
std::string masked(std::string_view number);

}  // namespace lumesca::ContactNumberMask
