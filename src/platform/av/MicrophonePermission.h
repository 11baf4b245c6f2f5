#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

namespace av {

enum class RecordPermission { Undetermined, Denied, Granted };

// Whether the app may record from the microphone. The first request asks the person, whose answer the test
// sets (granted unless setPersonAnswer(false)); later requests answer with the decision made. Answers come
// on the main loop at its next turn, or when the test releases them (holdRequests / answerHeldRequests).
// Main thread only, but for recordPermission(), which capture queues read from any thread.
class MicrophonePermission {
  public:
    using Completion = std::function<void(bool granted)>;

    static MicrophonePermission& shared();

    RecordPermission recordPermission() const { return permission_.load(); }
    void requestRecordPermission(Completion completion);

    // Testing.
    void setPersonAnswer(bool grants) { personGrants_ = grants; }
    void setRecordPermission(RecordPermission permission) { permission_ = permission; }
    void holdRequests(bool hold) { holding_ = hold; }
    std::size_t answerHeldRequests();
    std::size_t requestCount() const { return requests_; }
    void reset();

  private:
    MicrophonePermission() = default;
    void answer(const Completion& completion);

    std::atomic<RecordPermission> permission_ = RecordPermission::Undetermined;
    bool personGrants_ = true;
    bool holding_ = false;
    std::vector<Completion> held_;
    std::size_t requests_ = 0;
};

}  // namespace av
