#include "vtrexpress/VTREInFlightBatches.h"

#include <algorithm>
#include <iterator>

namespace vtre {

VTREQueue withoutEvents(const VTREQueue& queued, const VTREInFlightBatches::EventIds& taken) {
    VTREQueue kept;
    std::copy_if(queued.begin(), queued.end(), std::back_inserter(kept),
                 [&taken](const VTREQueuedEvent& event) { return !taken.contains(event.id); });
    return kept;
}

VTREQueue VTREInFlightBatches::freeEvents(const VTREQueue& queued) const {
    EventIds travelling;
    for (const auto& [batch, ids] : batches_) {
        travelling.insert(ids.begin(), ids.end());
    }
    return withoutEvents(queued, travelling);
}

VTREInFlightBatches::BatchId VTREInFlightBatches::start(const VTREQueue& events) {
    const BatchId id = nextId_++;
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
