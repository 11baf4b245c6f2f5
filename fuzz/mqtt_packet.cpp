// Feeds arbitrary bytes to the chat kit's MQTT packet reader as if the broker had sent them, so every
// handler (CONNACK, PUBLISH at each QoS, the acknowledgements, SUBACK, pings, unknown types) meets hostile
// input. The engine writes its answers to one end of a socket pair that is drained as it goes.
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "halyard/MosquittoEngine.h"
#include "support/FuzzEntry.h"

namespace {

class FuzzByteSource final : public halyard::ByteSource {
  public:
    FuzzByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    long read(std::uint8_t* into, std::size_t count) override {
        if (offset_ == size_) {
            errno = EAGAIN;
            return -1;
        }
        const std::size_t taken = std::min(count, size_ - offset_);
        std::memcpy(into, data_ + offset_, taken);
        offset_ += taken;
        return static_cast<long>(taken);
    }

    bool exhausted() const { return offset_ == size_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

void fuzzTouchMessage(halyard::mosquitto*, void*, const halyard::mosquitto_message* message) {
    volatile std::uint8_t sum = 0;
    for (const std::uint8_t byte : message->payload) {
        sum = static_cast<std::uint8_t>(sum + byte);
    }
    for (const char letter : message->topic) {
        sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(letter));
    }
}

void fuzzDrain(int peer) {
    char buffer[4096];
    while (::recv(peer, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

}  // namespace

LUMESCA_FUZZ_ENTRY(mqtt_packet)(const std::uint8_t* data, std::size_t size) {
    auto mosq = halyard::engine_new("fuzz", true, nullptr);
    int pair[2];
    if (!mosq || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) {
        return 0;
    }
    mosq->socket = pair[0];  // the engine closes it
    halyard::engine_message_callback_set(mosq.get(), &fuzzTouchMessage);
    // Some outgoing messages, so acknowledgements for their ids find something to act on.
    for (int i = 0; i < 3; ++i) {
        halyard::engine_publish(mosq.get(), nullptr, "u/m/a/b", 3, "abc", 1 + i % 2, false);
    }
    fuzzDrain(pair[1]);

    FuzzByteSource source(data, size);
    int rc = halyard::MOSQ_ERR_SUCCESS;
    while (rc == halyard::MOSQ_ERR_SUCCESS && !source.exhausted()) {
        rc = halyard::engine_packet_read(mosq.get(), source);
        fuzzDrain(pair[1]);
    }
    ::close(pair[1]);
    return 0;
}
