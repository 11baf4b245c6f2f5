#pragma once

namespace ui {
class NavigationController;
}

namespace lumesca {

// Leaves the joining flow the way its opener expects: a registration goes back to the login screen, which
// fills its form on kRegisterSuccessNotification; a self-service opening goes back to its first screen.
// Returns false for any other flow, whose screen chooses its own way back.
bool leaveJoinClassFlowToItsOpener(ui::NavigationController& navigation);

}  // namespace lumesca
