/*
 * Sets up the log and network state that the kit's tests start from, and offers tools for the MQTT
 * engine and its threads. EnginePeer holds one end of a socket pair and plays the broker, while
 * the engine reads and writes the other. The settle helpers let a test wait for a queue or for the
 * client's loop instead of sleeping for a guessed time.
 */
#include "HalyardFixture.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>

#include "halyard/IMLog.h"
#include "halyard/MosquittoClient.h"
#include "platform/net/Reachability.h"

namespace lumesca::test {

void HalyardFixture::SetUp() {
    SandboxClockFixture::SetUp();
    halyard::IMLogStartNewRun();
    net::Reachability::shared().setState(net::NetworkState::wifi());
}

void HalyardFixture::TearDown() {
    // The log is flushed while the sandbox is still there. The network state is then put back to
    // Wi-Fi, so a test that changed it does not affect the next one.
    halyard::IMLogFlush();
    halyard::IMLogStartNewRun();
    net::Reachability::shared().setState(net::NetworkState::wifi());
    SandboxClockFixture::TearDown();
}

EnginePeer::EnginePeer(const char* clientId) : engine_(halyard::engine_new(clientId, true, nullptr)) {
    int pair[2];
    // Both ends are non-blocking, so a test that reads too early gets nothing instead of hanging.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) == 0) {
        engine_->socket = pair[0];
        peer_ = pair[1];
    }
}

EnginePeer::~EnginePeer() {
    if (peer_ >= 0) {
        ::close(peer_);
    }
}

void EnginePeer::closeBrokerSide() {
    if (peer_ >= 0) {
        ::close(peer_);
        // Marks the end as closed, so the destructor does not close a descriptor number that may
        // have been reused by then.
        peer_ = -1;
    }
}

std::vector<std::uint8_t> EnginePeer::takeWritten() {
    std::vector<std::uint8_t> written;
    std::uint8_t buffer[4096];
    long count = 0;
    // Reads until nothing is waiting, so a second call returns only what the engine wrote in
    // between.
    while ((count = ::recv(peer_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
        written.insert(written.end(), buffer, buffer + count);
    }
    return written;
}

// Sends the bytes, then lets the engine read packets until it reports an error, loses its socket
// or runs out of input. An empty vector sends nothing and only makes the engine read what is
// already there.
int EnginePeer::feed(const std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty()) {
        [[maybe_unused]] const auto sent = ::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    int rc = halyard::MOSQ_ERR_SUCCESS;
    while (rc == halyard::MOSQ_ERR_SUCCESS && engine_->socket.load() >= 0) {
        rc = halyard::engine_packet_read(engine_.get());
        // Success with EAGAIN means the input is used up for now. errno is checked directly after
        // the read, before another call can overwrite it.
        if (rc == halyard::MOSQ_ERR_SUCCESS && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
    }
    return rc;
}

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> bytes;
    for (const auto& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

void settleQueue(os::DispatchQueue& queue) {
    std::promise<void> settled;
    auto done = settled.get_future();
    // The marker is due at the current clock time, so the wait does not need the clock to move.
    // Waiting here also keeps the promise alive until the task has used it.
    queue.loop().postAt(os::now(), [&settled] { settled.set_value(); });
    done.wait();
}

bool settleClientLoop(const halyard::MosquittoClient& client) {
    // The pass under way when the call came counts as one; the next began after the call, and the one after
    // that writes what it queued.
    const std::uint64_t settled = client.loopPasses() + 3;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // If the counter stands at 10, this waits for 13. A client that has stopped making passes
    // counts as settled, and only the 60-second limit gives false.
    while (client.loopPasses() < settled && client.isMakingPasses()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Wakes the loop each time round, so that it does not sit waiting for network traffic
        // between passes.
        halyard::engine_wake(client.engine());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The count includes the descriptor that the iterator itself opens on the folder. Compare two
// results of this function, not one result with a fixed number.
std::size_t openDescriptorCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

}  // namespace lumesca::test
