#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HalyardFixture.h"
#include "halyard/TGSession.h"
#include "support/LoopbackBroker.h"

namespace lumesca::test {

// A session of its own on the manual clock, pointed at a loopback broker, with its action messages and
// request outcomes recorded. Time moves only through tick().
class SessionFixture : public HalyardFixture {
  protected:
    static constexpr const char* kUserId = "1034_7";
    static constexpr const char* kSessionId = "9f2c-session-secret";

    struct Action {
        std::string name;
        std::int32_t code = -1;   // connect and disconnect codes
        std::string payload;      // received messages
    };

    void SetUp() override;
    void TearDown() override;

    // Moves the clock, then settles.
    void tick(double seconds);
    // Waits until the network queue has run what fell due, the broker has handled what the client sent, the
    // client's loop has read the broker's answers, and the network queue has run what they caused.
    void settle();
    // Settles, then ticks half a second at a time until `done` holds or `realSeconds` of real time pass.
    bool driveUntil(const std::function<bool()>& done, double realSeconds = 120.0);
    // Like driveUntil, but the clock never runs ahead of the broker: it moves only after a whole settle in
    // which nothing came (no outcome, no action), so while the broker is still answering, however slowly on a
    // busy machine, the session's bounds do not run. For runs whose broker always answers in the end.
    bool driveBehindTheBroker(const std::function<bool()>& done, double realSeconds = 120.0);
    // Sets the broker's address and the credentials, calls go, and drives until CONNACK 0 came.
    void connect();

    std::int32_t send(const std::string& payload, const std::string& topic = "u/m/1034_8/1034_7");
    std::vector<Action> actions() const;
    std::vector<Action> actionsNamed(const std::string& name) const;
    // Outcomes per token, in the order they came: true for success.
    std::map<std::int32_t, std::vector<bool>> outcomes() const;
    std::size_t outcomeCount() const;
    // Runs `task` on the network queue and waits for it.
    void onNetworkQueue(const std::function<void(halyard::TGSession&)>& task);

    LoopbackBroker broker;
    std::shared_ptr<halyard::TGSession> session;

  private:
    // Outcomes and actions so far: grows whenever the session hears from the broker.
    std::size_t progress() const;

    mutable std::mutex mutex_;  // guards the two records below
    std::vector<Action> actions_;
    std::map<std::int32_t, std::vector<bool>> outcomes_;
};

}  // namespace lumesca::test
