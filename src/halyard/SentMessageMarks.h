#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "halyard/VYMessage.h"

namespace halyard {

// The mark of each message this phone sends, however many copies of it go out: sent as soon as the broker
// acknowledged any copy, and from then on whatever happens to the others; failed only while no copy was
// acknowledged and none is still out. Every kind follows one rule: a message published (a picture or file
// once its upload is done) no copy of which was acknowledged is kept to be published again, under its id,
// when the session comes back, as the protocol sends its unacknowledged publications again.
//
// Not locked: the kit keeps it on its send-file queue.
class SentMessageMarks {
  public:
    // Forgotten: the message was deleted, and its result concerns nobody.
    enum class Verdict { Sent, Failed, Unchanged, Forgotten };

    // Whether some copy of the message was acknowledged: a copy sent after that changes nothing of its mark.
    bool isAcknowledged(std::uint64_t messageId) const { return acknowledged_.contains(messageId); }
    // A copy of the message was handed to the session under that token.
    void published(const VYMessagePtr& message, std::int32_t token);
    // A copy's result: what the message's mark becomes. `anotherCopyOut` tells whether the session still
    // carries another copy of it, which may yet be acknowledged.
    Verdict copyEnded(std::uint64_t messageId, bool acknowledged, bool anotherCopyOut);
    // The person stopped the message: it is not published again.
    void cancelled(std::uint64_t messageId);
    // The person deleted the message: it is never published again, and whatever becomes of a copy still out
    // changes no mark. Returns the tokens of its copies the session may still carry (a copy reported failed
    // is kept there for a late acknowledgement), for the session to take back.
    std::set<std::int32_t> deleted(std::uint64_t messageId);
    bool isDeleted(std::uint64_t messageId) const { return deleted_.contains(messageId); }
    // Whether this run has sent a copy of the message or deleted it: its mark is this run's to give.
    bool knows(std::uint64_t messageId) const {
        return unacknowledged_.contains(messageId) || acknowledged_.contains(messageId) ||
               deleted_.contains(messageId) || copies_.contains(messageId);
    }
    // The messages still waiting for an acknowledgement of any copy, oldest first.
    std::vector<VYMessagePtr> unacknowledged() const;
    // The account ended: what it left unacknowledged stays failed and never goes out under another.
    void forgetUnacknowledged();

  private:
    std::map<std::uint64_t, VYMessagePtr> unacknowledged_;
    // Ids are this phone's own and never reused, so the set holds across logins.
    std::set<std::uint64_t> acknowledged_;
    std::set<std::uint64_t> deleted_;
    // The tokens of the copies of each message no copy of which was acknowledged yet.
    std::map<std::uint64_t, std::set<std::int32_t>> copies_;
};

}  // namespace halyard
