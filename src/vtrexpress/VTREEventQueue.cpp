#include "vtrexpress/VTREEventQueue.h"

#include <utility>

#include "vtrexpress/VTRELog.h"
#include "vtrexpress/VTREQueueFile.h"
#include "vtrexpress/VTRESafeValue.h"

namespace vtre {
namespace {

constexpr int kRefusedBatch = -1;

// The JSON writer sorts keys; the queue file keeps them in the order they were written.
nlohmann::json sortedEvents(const nlohmann::ordered_json& events) {
    auto sorted = nlohmann::json::array();
    for (const auto& event : events) {
        sorted.push_back(nlohmann::json(event));
    }
    return sorted;
}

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

VTREEventQueue::VTREEventQueue(std::string collectorBaseAddress, std::shared_ptr<net::Transport> transport)
    : queue_("vtre.events"),
      client_(std::move(transport)),
      connection_(client_, queue_, std::move(collectorBaseAddress)) {}

VTREEventQueue::~VTREEventQueue() {
    // Events recorded before now still reach the file, and their uploads the client, before it goes.
    queue_.sync([] {});
}

void VTREEventQueue::record(nlohmann::json record) {
    queue_.async([this, record = std::move(record)]() mutable { enqueueAndUpload(std::move(record)); });
}

bool VTREEventQueue::isIdle() {
    bool idle = false;
    queue_.sync([&] { idle = inFlight_.empty(); });
    return idle;
}

void VTREEventQueue::enqueueAndUpload(nlohmann::json record) {
    const VTREQueueFile file = VTREQueueFile::inCaches();
    auto queued = file.readEvents();
    queued.push_back(nlohmann::ordered_json(std::move(record)));
    // A failed write must not hold the event back: it still travels with this upload.
    file.writeEvents(queued);

    auto events = inFlight_.freeEvents(queued);
    const auto payload = sortedEvents(events);
    const auto batch = inFlight_.start(std::move(events));
    connection_.postStatisticsWithEvents_completion(
        payload, [this, batch](const VTREResponseRes& response) { uploadFinished(batch, response); });
}

void VTREEventQueue::uploadFinished(VTREInFlightBatches::BatchId batch, const VTREResponseRes& response) {
    const auto carried = inFlight_.finish(batch);
    if (response.error) {
        VTRELog::shared().print("VTRExpressSDK ERROR:" + response.error->localizedDescription);
        return;
    }
    if (!response.respObj || !response.respObj->is_object()) {
        return;  // an array is no receipt: the events stay for the next upload
    }
    removeDelivered(carried);
    logReply(*response.respObj);
}

void VTREEventQueue::removeDelivered(const nlohmann::ordered_json& delivered) {
    const VTREQueueFile file = VTREQueueFile::inCaches();
    const auto queued = file.readEvents();
    if (queued.empty()) {
        return;  // nothing readable to take them from
    }
    const auto remaining = withoutEvents(queued, delivered);
    if (remaining.empty()) {
        file.remove();
    } else if (remaining.size() != queued.size()) {
        file.writeEvents(remaining);
    }
}

}  // namespace vtre
