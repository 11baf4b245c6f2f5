/*
 * Appends each recorded event to the queue file and posts the waiting events that no running
 * upload carries as one batch. The reply returns on the same serial queue, where it releases the
 * batch and, if it is a JSON object, takes the carried events out of the file. Because these steps
 * run on that one queue, the file and the in-flight bookkeeping need no lock.
 */
#include "vtrexpress/VTREEventQueue.h"

#include <utility>

#include "vtrexpress/VTRELog.h"
#include "vtrexpress/VTREQueueFile.h"
#include "vtrexpress/VTRESafeValue.h"

namespace vtre {
namespace {

constexpr int kRefusedBatch = -1;

void logReply(const nlohmann::json& reply) {
    const std::string description = vtre_stringValueForKey(reply, "desc");
    if (vtre_intValueForKey(reply, "result") == kRefusedBatch) {
        VTRELog::shared().print("VTRExpressSDK ERROR:" + description);
    } else {
        VTRELog::shared().print("VTRExpressSDK SUCCESS:" + description);
    }
}

}  // namespace

VTREEventQueue::VTREEventQueue(std::string collectorBaseAddress)
    : queue_("vtre.events"), connection_(client_, queue_, std::move(collectorBaseAddress)) {}

VTREEventQueue::~VTREEventQueue() {
    // Events recorded before now still reach the file, and their uploads the client, before it goes.
    queue_.sync([] {});
}

void VTREEventQueue::record(nlohmann::json record) {
    queue_.async([this, record = std::move(record)] { enqueueAndUpload(record); });
}

void VTREEventQueue::setCollectorBaseAddress(std::string collectorBaseAddress) {
    queue_.async(
        [this, address = std::move(collectorBaseAddress)] { connection_.setCollectorBaseAddress(address); });
}

// Waits behind the blocks already queued, so an event recorded just before is counted.
bool VTREEventQueue::isIdle() {
    bool idle = false;
    queue_.sync([&] { idle = inFlight_.empty(); });
    return idle;
}

void VTREEventQueue::enqueueAndUpload(const nlohmann::json& record) {
    const auto queued = identities_.append(VTREQueueFile::inCaches(), record);
    // The free events are picked before the new batch starts, or the batch would count its own
    // events as travelling. With 1 and 2 in flight and 3 just appended, only 3 is sent.
    const auto travelling = inFlight_.freeEvents(queued);
    const auto batch = inFlight_.start(travelling);
    connection_.postStatisticsWithEvents_completion(
        recordsOf(travelling),
        [this, batch](const VTREResponseRes& response) { uploadFinished(batch, response); });
}

void VTREEventQueue::uploadFinished(VTREInFlightBatches::BatchId batch, const VTREResponseRes& response) {
    // Ends the batch before the reply is judged, so after a failure its events are free for the
    // next upload.
    const auto carried = inFlight_.finish(batch);
    if (response.error) {
        VTRELog::shared().print("VTRExpressSDK ERROR:" + response.error->localizedDescription);
        return;
    }
    if (!response.respObj || !response.respObj->is_object()) {
        return;  // an array is no receipt: the events stay for the next upload
    }
    identities_.remove(VTREQueueFile::inCaches(), carried);
    logReply(*response.respObj);
}

}  // namespace vtre
