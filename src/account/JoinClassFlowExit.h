#pragma once

namespace ui {
class NavigationController;
}

namespace lumesca {

// Leaves the joining flow the way the flow that last filled the joining record expects. A registration's:
// the stack the joining is on goes back to its root; only when nobody is logged in (the registration's own
// joining) is that the login screen, which fills in the number and password just registered
// (kRegisterSuccessNotification) and verifies the account. The record outlives the flow that filled it, so a
// logged-in person who registered earlier in the run stays logged in, on that root. A self-service
// opening's: back to its first screen. Returns false for any other flow, whose screen chooses its own way.
bool leaveJoinClassFlowToItsOpener(ui::NavigationController& navigation);

}  // namespace lumesca
