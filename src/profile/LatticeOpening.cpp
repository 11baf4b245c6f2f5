#include "profile/LatticeOpening.h"

#include "api/ChangeOwners.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginKeys.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"

namespace lumesca {

// (no arguments)
LUMESCA_CHANGE_OWNER(latticeOpening, "suredredge", LatticeOpening::heard)

void LatticeOpening::heard(const ChangeAnswer& answer) {
    // Opened only when "result" reads as the integer 1: a "ret" alone does not open the plan.
    if (!answer.reply || integerForKey(*answer.reply, "result") != 1) {
        return;
    }
    os::UserDefaults::standard()->setObject(KEY_ISOPEN_LATTICE, "1");
    os::NotificationCenter::defaultCenter().post(kLatticeChanged);
}

}  // namespace lumesca
