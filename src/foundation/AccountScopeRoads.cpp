#include <array>
#include <cstddef>

#include "foundation/AccountScope.h"

namespace lumesca {
namespace {

using Road = AccountScope::Road;
using AutoLogin = AccountScope::AutoLoginOnTheRoad;
using SavedAccount = AccountScope::SavedAccountOnTheRoad;
using RoadEnd = AccountScope::RoadEnd;

// Every road out of an account and what it keeps of the saved login. A person who logs out, or whose
// session the server ended, is not logged back in by the next launch; a flow that asks the same person to
// log in again ("PoPToLogin"), the application's end and the roads taken before anyone logged in leave
// the automatic login as it was.
constexpr std::array<AccountScope::RoadRow, 10> kRoads{{
    {Road::AccountSwitch, AutoLogin::TurnedOff, SavedAccount::Kept, RoadEnd::LoginScreen},
    {Road::Logout, AutoLogin::TurnedOff, SavedAccount::Kept, RoadEnd::LoginScreen},
    {Road::Exit, AutoLogin::KeptAsItIs, SavedAccount::Kept, RoadEnd::ApplicationEnds},
    {Road::Expiry, AutoLogin::TurnedOff, SavedAccount::Kept, RoadEnd::LoginScreen},
    {Road::UsedElsewhere, AutoLogin::TurnedOff, SavedAccount::Kept, RoadEnd::LoginScreen},
    {Road::PopToLogin, AutoLogin::KeptAsItIs, SavedAccount::Kept, RoadEnd::LoginScreen},
    {Road::RegistrationDeclined, AutoLogin::KeptAsItIs, SavedAccount::Kept, RoadEnd::LoginScreen},
    {Road::RegisteredUnanswered, AutoLogin::KeptAsItIs, SavedAccount::Kept, RoadEnd::LoginScreen},
    {Road::JoinedAfterRegistering, AutoLogin::KeptAsItIs, SavedAccount::Kept, RoadEnd::LoginScreen},
    {Road::FirstLaunchPagesDone, AutoLogin::KeptAsItIs, SavedAccount::Kept, RoadEnd::LoginScreen},
}};

// A road's row is found by its place: each row stands where its road is declared.
constexpr bool accountRoadsInDeclaredOrder() {
    for (std::size_t place = 0; place < kRoads.size(); ++place) {
        if (kRoads[place].road != static_cast<Road>(place)) {
            return false;
        }
    }
    return true;
}
static_assert(accountRoadsInDeclaredOrder());
static_assert(kRoads.back().road == Road::FirstLaunchPagesDone, "the last road declared has its row");

}  // namespace

const AccountScope::RoadRow& AccountScope::row(Road road) {
    return kRoads.at(static_cast<std::size_t>(road));
}

}  // namespace lumesca
