// What an ended run left of the messages this phone sent, settled from the store.
#include "halyard/IMLog.h"
#include "halyard/MTDatabase.h"
#include "halyard/VYImKit.h"

namespace halyard {

// Returns a mark for each stored own message that the current run is not handling, with true when
// its state is done. With no store the list is empty.
std::vector<VYImKit::OwnSendMark> VYImKit::settleOwnSends() {
    std::vector<OwnSendMark> marks;
    const auto settle = [this, &marks] {
        const std::shared_ptr<MTDatabase> store = MTDatabaseShared();
        if (!store) {
            return;
        }
        for (const auto& [id, state] : store->getOwnMessageSendStates()) {
            // An id still held by any of these is in progress in this run, so failing it here
            // would cut off a live send.
            const bool handledNow = marks_.knows(id) || hasCopyOut(id) || delayedSendMessage_.contains(id) ||
                                    requestDict_.contains(id);
            if (handledNow) {
                continue;
            }
            if (state == VYMessage::kStatusSending) {
                // When the message cannot be loaded nothing is written back, yet its id still gets
                // a mark with false.
                if (VYMessagePtr message = store->getMessageByMid(id)) {
                    IMLog("Message {} was being sent when its run ended: failed",
                          static_cast<std::int64_t>(id));
                    message->mStatus = VYMessage::kStatusFailed;
                    store->updateMessage(message);
                }
            }
            marks.push_back({id, state == VYMessage::kStatusDone});
        }
    };
    // A sync onto the queue already running this code would wait for itself, so there the work
    // runs directly.
    if (isCurrentQueueSendFileQueue()) {
        settle();
    } else {
        sendFileDispatchQueue().sync(settle);
    }
    return marks;
}

}  // namespace halyard
