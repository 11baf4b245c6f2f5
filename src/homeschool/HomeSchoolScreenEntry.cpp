/*
 * Stops the timer of the shared NewMsgManager through a free function.
 */
#include "homeschool/HomeSchoolScreenEntry.h"

#include "homeschool/NewMsgManager.h"

namespace lumesca {

void endNewMsgTimer() {
    NewMsgManager::sharedInstance().endTimer();
}

}  // namespace lumesca
