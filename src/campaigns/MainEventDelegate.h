#pragma once

namespace lumesca {

class MainEventModel;

// What the home tab of the logged-in role shows for a running event. The manager calls one operation per
// event that should be prompted, on the main thread.
class MainEventDelegate {
  public:
    virtual ~MainEventDelegate() = default;

    // A running free-data campaign (type "1").
    virtual void mainEventTraffic(const MainEventModel& event) = 0;
    // A running sign-in event (type "2") that the user has not acted on today.
    virtual void mainEventSignIn(const MainEventModel& event) = 0;
    // A running plan-expiry reminder (type "3").
    virtual void mainEventOverdue(const MainEventModel& event) = 0;
};

}  // namespace lumesca
