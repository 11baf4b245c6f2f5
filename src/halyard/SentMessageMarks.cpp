#include "halyard/SentMessageMarks.h"

namespace halyard {

void SentMessageMarks::published(const VYMessagePtr& message) {
    if (!acknowledged_.contains(message->msgID)) {
        unacknowledged_[message->msgID] = message;
    }
}

SentMessageMarks::Verdict SentMessageMarks::copyEnded(std::uint64_t messageId, bool acknowledged,
                                                      bool anotherCopyOut) {
    if (acknowledged) {
        // Also for a message already sent: saying so again changes no mark, and puts right whoever missed it.
        acknowledged_.insert(messageId);
        unacknowledged_.erase(messageId);
        return Verdict::Sent;
    }
    if (acknowledged_.contains(messageId) || anotherCopyOut) {
        return Verdict::Unchanged;
    }
    return Verdict::Failed;
}

void SentMessageMarks::cancelled(std::uint64_t messageId) {
    unacknowledged_.erase(messageId);
}

std::vector<VYMessagePtr> SentMessageMarks::unacknowledged() const {
    std::vector<VYMessagePtr> waiting;
    waiting.reserve(unacknowledged_.size());
    for (const auto& [id, message] : unacknowledged_) {
        waiting.push_back(message);
    }
    return waiting;
}

void SentMessageMarks::forgetUnacknowledged() {
    unacknowledged_.clear();
}

}  // namespace halyard
