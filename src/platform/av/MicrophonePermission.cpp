/*
 * Answers record requests through the main loop or from a held list, with both paths ending in
 * answer(), where an undetermined permission becomes a decision.
 */
#include "platform/av/MicrophonePermission.h"

#include <utility>

#include "platform/os/RunLoop.h"

namespace av {

MicrophonePermission& MicrophonePermission::shared() {
    static MicrophonePermission instance;
    return instance;
}

void MicrophonePermission::requestRecordPermission(Completion completion) {
    ++requests_;
    if (holding_) {
        held_.push_back(std::move(completion));
        return;
    }
    os::dispatch_main([this, completion = std::move(completion)] { answer(completion); });
}

void MicrophonePermission::answer(const Completion& completion) {
    // Decided when answering, not when asked, so a person's answer set while a request waits still
    // counts.
    if (permission_ == RecordPermission::Undetermined) {
        permission_ = personGrants_ ? RecordPermission::Granted : RecordPermission::Denied;
    }
    if (completion) {
        completion(permission_ == RecordPermission::Granted);
    }
}

std::size_t MicrophonePermission::answerHeldRequests() {
    // The list is taken out first, so a completion that makes another held request does not grow
    // the vector being walked.
    auto held = std::move(held_);
    held_.clear();
    for (const auto& completion : held) {
        answer(completion);
    }
    return held.size();
}

void MicrophonePermission::reset() {
    permission_ = RecordPermission::Undetermined;
    personGrants_ = true;
    holding_ = false;
    held_.clear();
    requests_ = 0;
}

}  // namespace av
