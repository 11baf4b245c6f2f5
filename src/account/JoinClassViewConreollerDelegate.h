#pragma once

namespace lumesca {

// What the grade screen tells the screen that opened it when the user goes back.
class JoinClassViewConreollerDelegate {
  public:
    virtual ~JoinClassViewConreollerDelegate() = default;

    // Whether the delegate answers cleanSchoolName; the grade screen asks before telling it.
    virtual bool respondsToCleanSchoolName() const { return false; }
    virtual void cleanSchoolName() {}
};

}  // namespace lumesca
