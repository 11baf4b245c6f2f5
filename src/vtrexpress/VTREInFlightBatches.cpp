/*
 * Hands out batch ids counting up from 1 and remembers the event identities under each id until
 * the batch finishes; the free events are the queued ones whose identity is under no id.
 */
#include "vtrexpress/VTREInFlightBatches.h"

#include <utility>

namespace vtre {

VTREQueue VTREInFlightBatches::freeEvents(const VTREQueue& queued) const {
    EventIds travelling;
    for (const auto& [batch, ids] : batches_) {
        travelling.insert(ids.begin(), ids.end());
    }
    return withoutEvents(queued, travelling);
}

VTREInFlightBatches::BatchId VTREInFlightBatches::start(const VTREQueue& events) {
    const BatchId id = nextId_++;
    // The entry is made even for an empty list, so empty() stays false until finish() is called.
    EventIds& carried = batches_[id];
    for (const auto& event : events) {
        carried.insert(event.id);
    }
    return id;
}

VTREInFlightBatches::EventIds VTREInFlightBatches::finish(BatchId id) {
    const auto found = batches_.find(id);
    if (found == batches_.end()) {
        return {};
    }
    EventIds carried = std::move(found->second);
    batches_.erase(found);
    return carried;
}

}  // namespace vtre
