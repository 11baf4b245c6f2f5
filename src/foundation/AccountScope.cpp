#include "foundation/AccountScope.h"

#include "foundation/GlobalData.h"

namespace lumesca {

AccountScope AccountScope::current() {
    return AccountScope(GlobalData::getInstance().accountSession());
}

void AccountScope::end() {
    GlobalData::getInstance().startNextAccountSession();
}

}  // namespace lumesca
