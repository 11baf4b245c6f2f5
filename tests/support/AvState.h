#pragma once

namespace lumesca::test {

// Puts the device's audio back to how a fresh phone has it, on construction and again on destruction:
// a silent microphone with no permission decided, the session's defaults, an empty output with nothing
// failing, the proximity sensor off.
class ScopedAvState {
  public:
    ScopedAvState();
    ScopedAvState(const ScopedAvState&) = delete;
    ScopedAvState& operator=(const ScopedAvState&) = delete;
    ~ScopedAvState();
};

}  // namespace lumesca::test
