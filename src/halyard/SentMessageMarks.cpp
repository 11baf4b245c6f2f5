/*
 * Turns the results of a message's copies into one mark. published() keeps the message and each
 * copy's token until copyEnded() sees an acknowledgement, which settles the id as sent; a deletion
 * outranks every result. What is left in unacknowledged_ is what can be published again.
 */
#include "halyard/SentMessageMarks.h"

namespace halyard {

void SentMessageMarks::published(const VYMessagePtr& message, std::int32_t token) {
    if (!acknowledged_.contains(message->msgID) && !deleted_.contains(message->msgID)) {
        unacknowledged_[message->msgID] = message;
        copies_[message->msgID].insert(token);
    }
}

SentMessageMarks::Verdict SentMessageMarks::copyEnded(std::uint64_t messageId, bool acknowledged,
                                                      bool anotherCopyOut) {
    if (deleted_.contains(messageId)) {
        return Verdict::Forgotten;
    }
    if (acknowledged) {
        // Also for a message already sent: saying so again changes no mark, and puts right whoever missed it.
        acknowledged_.insert(messageId);
        unacknowledged_.erase(messageId);
        copies_.erase(messageId);
        return Verdict::Sent;
    }
    if (acknowledged_.contains(messageId) || anotherCopyOut) {
        return Verdict::Unchanged;
    }
    // Message and tokens stay, so a late acknowledgement still gives Sent. With copies 5 and 6
    // out, 5 failing gives Unchanged, then 6 failing gives Failed.
    return Verdict::Failed;
}

void SentMessageMarks::cancelled(std::uint64_t messageId) {
    // copies_ is left alone, so deleted() can still return the tokens of a cancelled message.
    unacknowledged_.erase(messageId);
}

std::set<std::int32_t> SentMessageMarks::deleted(std::uint64_t messageId) {
    unacknowledged_.erase(messageId);
    deleted_.insert(messageId);
    std::set<std::int32_t> tokens;
    if (const auto copies = copies_.find(messageId); copies != copies_.end()) {
        tokens = std::move(copies->second);
        copies_.erase(copies);
    }
    return tokens;
}

std::vector<VYMessagePtr> SentMessageMarks::unacknowledged() const {
    std::vector<VYMessagePtr> waiting;
    waiting.reserve(unacknowledged_.size());
    // The map runs by ascending id, which is oldest first as long as later messages get higher
    // ids.
    for (const auto& [id, message] : unacknowledged_) {
        waiting.push_back(message);
    }
    return waiting;
}

void SentMessageMarks::forgetUnacknowledged() {
    unacknowledged_.clear();
    // acknowledged_ and deleted_ stay, so late results for those ids are still judged correctly.
    copies_.clear();
}

}  // namespace halyard
