/*
 * Gives a test a uniquely named home folder and resets the platform's shared state on the way in
 * and on the way out. The home is process-wide, so two live sandboxes would share the one set
 * last.
 */
#include "support/SandboxFixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/os/Bundle.h"
#include "platform/os/Device.h"
#include "platform/os/Pasteboard.h"
#include "platform/os/Sandbox.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"

namespace lumesca::test {
namespace {

// mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy of the pattern.
std::filesystem::path makeTemporaryHome(const std::filesystem::path& parent) {
    const std::string pattern = (parent / "lumesca-home-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        // Going on would let the test write into the real home folder.
        std::fprintf(stderr, "cannot create a temporary sandbox home from %s\n", pattern.c_str());
        std::abort();
    }
    return name.data();
}

void resetPlatformState() {
    os::UserDefaults::resetAll();
    os::Device::resetForTesting();
    os::Bundle::main().reset();
    os::Pasteboard::general().clear();
    os::URLOpener::shared().reset();
}

}  // namespace

ScopedSandbox::ScopedSandbox() : ScopedSandbox(std::filesystem::temp_directory_path()) {}

ScopedSandbox::ScopedSandbox(const std::filesystem::path& parent) : home_(makeTemporaryHome(parent)) {
    // The home comes first, so that the reset defaults are read from it and not from the earlier
    // one.
    os::Sandbox::setHome(home_);
    resetPlatformState();
}

ScopedSandbox::~ScopedSandbox() {
    // State is reset and the home unset before the folder goes. The error code keeps a failed
    // removal from throwing out of the destructor.
    resetPlatformState();
    os::Sandbox::setHome({});
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

}  // namespace lumesca::test
