#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

enum class CallState { Dialing, Incoming, Connected, Disconnected };

// One phone call as the telephony service reports it.
struct Call {
    std::string callId;
    CallState state = CallState::Dialing;
    bool operator==(const Call&) const = default;
};

// Watches the phone's calls: every change of a call's state goes to the event handler, on the main loop.
// The phone's side comes from tests: deliverCallEvent() reports one change to every live call centre, and
// placeCall() plays a whole call the app placed (dialing, connected, disconnected), so a watcher sees the
// call end. Main thread only.
class CallCenter : public std::enable_shared_from_this<CallCenter> {
  public:
    using EventHandler = std::function<void(const Call& call)>;

    static std::shared_ptr<CallCenter> create();
    CallCenter(const CallCenter&) = delete;
    CallCenter& operator=(const CallCenter&) = delete;
    ~CallCenter();

    // Replaces the handler set before; an empty handler stops the reports.
    void setCallEventHandler(EventHandler handler) { handler_ = std::move(handler); }
    bool hasCallEventHandler() const { return static_cast<bool>(handler_); }
    // The calls in progress (not yet disconnected), in the order they began.
    const std::vector<Call>& currentCalls() const { return calls_; }

    // Testing: the phone reporting a call's new state to every live call centre.
    static void deliverCallEvent(const Call& call);
    static void placeCall(const std::string& callId);

  private:
    struct Token {};

  public:
    explicit CallCenter(Token);

  private:
    void receive(const Call& call);

    EventHandler handler_;
    std::vector<Call> calls_;
};

}  // namespace sdk
