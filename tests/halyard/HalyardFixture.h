#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "halyard/MosquittoEngine.h"
#include "platform/os/DispatchQueue.h"
#include "support/MqttWire.h"
#include "support/SandboxFixture.h"

namespace halyard {
class MosquittoClient;
}

namespace lumesca::test {

// The manual clock, a fresh sandbox (the kit's log files land in its Documents), a log run of its own,
// and a device on Wi-Fi.
class HalyardFixture : public SandboxClockFixture {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// An engine object whose socket is one end of a local socket pair; the test plays the broker on the other.
class EnginePeer {
  public:
    explicit EnginePeer(const char* clientId = "1034_7");
    EnginePeer(const EnginePeer&) = delete;
    EnginePeer& operator=(const EnginePeer&) = delete;
    ~EnginePeer();

    halyard::mosquitto* engine() const { return engine_.get(); }
    // What the engine has written so far (consumed).
    std::vector<std::uint8_t> takeWritten();
    // Writes bytes as the broker, then lets the engine read until it has nothing left or fails.
    int feed(const std::vector<std::uint8_t>& bytes);
    // Closes the broker's end, as a broker that dropped the connection does.
    void closeBrokerSide();

  private:
    halyard::EnginePtr engine_;
    int peer_ = -1;
};

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts);

// Waits until `queue` has run every task due now on the process clock, timers included (a plain post would
// run before timers that fell due at the same moment).
void settleQueue(os::DispatchQueue& queue);

// Waits until the client's loop has run a whole pass begun after the call and the pass that writes what it
// queued (or until the loop sleeps without a socket),
// waking it meanwhile so it need not sit out its wait for the socket. False at a generous ceiling.
bool settleClientLoop(const halyard::MosquittoClient& client);

// Open descriptors of the process.
std::size_t openDescriptorCount();

}  // namespace lumesca::test
