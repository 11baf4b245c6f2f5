#pragma once

namespace lumesca {

// What the frame asks of the chat subsystem's shared chat manager, IMServerManager. That subsystem derives
// IMServerManager from this interface and installs its shared instance here; until it does, there is no
// chat manager and the frame's calls are skipped. Main thread only.
class IMServerManagerInterface {
  public:
    using SharedInstance = IMServerManagerInterface& (*)();

    virtual ~IMServerManagerInterface() = default;

    // Logs "正在关闭im..." and logs the user out of the chat server.
    virtual void logoutFromIMServer() = 0;

    // Installs the chat manager's sharedInstance; null removes it.
    static void installSharedInstance(SharedInstance sharedInstance);
    // The shared chat manager, or null when none is installed.
    static IMServerManagerInterface* sharedInstance();
};

}  // namespace lumesca
