#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace halyard {

// What a MosquittoClient reports, on its loop thread (or inline, on the thread that made a disconnect
// write DISCONNECT). The optional operations do nothing unless overridden.
class MosquittoClientDelegate {
  public:
    virtual ~MosquittoClientDelegate() = default;

    virtual void didConnect(int code) = 0;
    virtual void didDisconnect(int code) = 0;
    virtual void didPublish(unsigned messageId) = 0;
    // `payload` lives only during the call: a receiver that keeps it copies it. The broker hears that the
    // message arrived (PUBACK, or PUBREC at QoS 2) only once this returns, and then owes it no more: whatever
    // must survive the process is kept before returning. The loop thread reads nothing meanwhile, so what
    // this waits for must never wait for the loop thread.
    virtual void didReceiveMessage(std::span<const std::uint8_t> payload, const std::string& topic) = 0;
    // A message the broker marked as possibly delivered before (DUP); by default delivered like any other.
    virtual void didReceiveResentMessage(std::span<const std::uint8_t> payload, const std::string& topic) {
        didReceiveMessage(payload, topic);
    }

    virtual void didSubscribe(unsigned /*messageId*/, const std::vector<int>& /*grantedQos*/) {}
    virtual void didUnsubscribe(unsigned /*messageId*/) {}
    virtual void didSeeLog(const char* /*line*/) {}
};

}  // namespace halyard
