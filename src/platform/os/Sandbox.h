#pragma once

#include <filesystem>

// The atomic file helpers belong with the sandbox they write into.
#include "platform/os/Files.h"

namespace os {

// The app's folders, all under one home folder:
//   home/Documents, home/Library, home/Library/Caches, home/Library/Preferences, home/tmp.
// The home is $LUMESCA_HOME; without it $XDG_DATA_HOME/lumesca, else ~/.local/share/lumesca.
// Each accessor creates its folder when it is missing. Safe from any thread.
class Sandbox {
  public:
    static std::filesystem::path home();
    static std::filesystem::path documents();
    static std::filesystem::path library();
    static std::filesystem::path caches();
    static std::filesystem::path preferences();
    static std::filesystem::path tmp();

    // Puts the home elsewhere (tests); an empty path goes back to the environment.
    static void setHome(std::filesystem::path home);
};

}  // namespace os
