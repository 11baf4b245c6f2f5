#include "HalyardFixture.h"

#include <filesystem>
#include <future>
#include <sys/socket.h>
#include <unistd.h>

#include "halyard/IMLog.h"
#include "platform/net/Reachability.h"

namespace lumesca::test {

void HalyardFixture::SetUp() {
    SandboxClockFixture::SetUp();
    halyard::IMLogStartNewRun();
    net::Reachability::shared().setState(net::NetworkState::wifi());
}

void HalyardFixture::TearDown() {
    halyard::IMLogFlush();
    halyard::IMLogStartNewRun();
    net::Reachability::shared().setState(net::NetworkState::wifi());
    SandboxClockFixture::TearDown();
}

EnginePeer::EnginePeer(const char* clientId) : engine_(halyard::engine_new(clientId, true, nullptr)) {
    int pair[2];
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

std::vector<std::uint8_t> EnginePeer::takeWritten() {
    std::vector<std::uint8_t> written;
    std::uint8_t buffer[4096];
    long count = 0;
    while ((count = ::recv(peer_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
        written.insert(written.end(), buffer, buffer + count);
    }
    return written;
}

int EnginePeer::feed(const std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty()) {
        [[maybe_unused]] const auto sent = ::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    int rc = halyard::MOSQ_ERR_SUCCESS;
    while (rc == halyard::MOSQ_ERR_SUCCESS && engine_->socket.load() >= 0) {
        rc = halyard::engine_packet_read(engine_.get());
        if (rc == halyard::MOSQ_ERR_SUCCESS && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
    }
    return rc;
}

std::vector<std::uint8_t> mqttRemainingLength(std::uint32_t length) {
    std::vector<std::uint8_t> bytes;
    do {
        std::uint8_t byte = length % 128;
        length /= 128;
        if (length > 0) {
            byte |= 0x80;
        }
        bytes.push_back(byte);
    } while (length > 0);
    return bytes;
}

std::vector<std::uint8_t> mqttPacket(std::uint8_t command, const std::vector<std::uint8_t>& body) {
    auto bytes = concat({{command}, mqttRemainingLength(static_cast<std::uint32_t>(body.size()))});
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

std::vector<std::uint8_t> mqttString(const std::string& text) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(text.size() >> 8),
                                    static_cast<std::uint8_t>(text.size() & 0xFF)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::vector<std::uint8_t> mqttPublish(std::uint8_t command, const std::string& topic, std::uint16_t mid,
                                      const std::string& payload) {
    auto body = mqttString(topic);
    if ((command & 0x06) != 0) {
        body.push_back(static_cast<std::uint8_t>(mid >> 8));
        body.push_back(static_cast<std::uint8_t>(mid & 0xFF));
    }
    body.insert(body.end(), payload.begin(), payload.end());
    return mqttPacket(command, body);
}

std::vector<std::uint8_t> mqttWithMid(std::uint8_t command, std::uint16_t mid) {
    return mqttPacket(command, {static_cast<std::uint8_t>(mid >> 8), static_cast<std::uint8_t>(mid & 0xFF)});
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
    queue.loop().postAt(os::now(), [&settled] { settled.set_value(); });
    done.wait();
}

std::size_t openDescriptorCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

}  // namespace lumesca::test
