/*
 * Checks the test sandbox itself: a temporary home that the preferences and the device identity
 * follow while it lives, and that is deleted when it goes out of scope. Two sandboxes made one
 * after the other show that stored values and device settings do not carry over. The second test
 * joins the sandbox with the manual clock.
 */
#include "support/SandboxFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/os/Device.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"

namespace lumesca::test {
namespace {

TEST(ScopedSandboxTest, EachSandboxStartsEmptyAndIsRemovedAfterwards) {
    std::filesystem::path firstHome;
    std::string firstDeviceId;
    {
        ScopedSandbox sandbox;
        // Copied out of the scope because the sandbox is gone by the time the values are compared.
        firstHome = sandbox.home();
        EXPECT_EQ(os::Sandbox::home(), firstHome);
        os::UserDefaults::standard()->setObject("usertoken", "from the first test");
        firstDeviceId = os::Device::current().deviceIdentifier();
        os::Device::current().setMachine("iPhone8,1");
    }
    EXPECT_FALSE(std::filesystem::exists(firstHome));

    ScopedSandbox sandbox;
    EXPECT_NE(sandbox.home(), firstHome);
    EXPECT_EQ(os::UserDefaults::standard()->object("usertoken"), std::nullopt);
    EXPECT_NE(os::Device::current().deviceIdentifier(), firstDeviceId) << "a new install";
    EXPECT_EQ(os::Device::current().machine(), "iPhone7,2");
}

class SandboxClockFixtureTest : public SandboxClockFixture {};

TEST_F(SandboxClockFixtureTest, GivesATemporaryHomeAndTheManualClockTogether) {
    EXPECT_EQ(os::Sandbox::home(), home());
    bool saved = false;
    os::dispatch_after(1200.0,
                       [&saved] { saved = os::UserDefaults::standard()->setObject("polled", os::now()); });
    // One second short of the 1200 s deadline; the next advance lands exactly on it, which is
    // enough to run the task.
    advance(1199.0);
    EXPECT_FALSE(saved);
    advance(1.0);
    EXPECT_TRUE(saved);
    EXPECT_EQ(os::UserDefaults::standard()->doubleForKey("polled"), os::ManualClock::kDefaultStart + 1200.0);
}

}  // namespace
}  // namespace lumesca::test
