#pragma once

namespace lumesca {

struct ChangeAnswer;

// Hears every answer of "suredredge", the class-network plan's opening from its offer page, whether or not
// that page still shows (its "跳过" may close it before the answer): a plan the server opened is stored
// ("1" under KEY_ISOPEN_LATTICE) and announced with kLatticeChanged, and the side menu rebuilds its rows
// from it, so the class-network row appears whatever became of the offer page.
namespace LatticeOpening {

// Posted with no object once the plan is open.
inline constexpr const char* kLatticeChanged = "LatticeChanged";

void heard(const ChangeAnswer& answer);

}  // namespace LatticeOpening
}  // namespace lumesca
