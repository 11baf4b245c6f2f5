#pragma once

#include <cstdint>
#include <map>

#include "vtrexpress/VTREQueueIdentities.h"

namespace vtre {

// The queued events each upload in flight carries, known by their identities, so that no event travels in
// two uploads at once and a finished upload takes out exactly the events it carried. Not thread-safe: the
// SDK keeps it on its serial queue.
class VTREInFlightBatches {
  public:
    using BatchId = std::uint64_t;
    using EventIds = VTREEventIds;

    // The queued events that no batch in flight carries, oldest first.
    VTREQueue freeEvents(const VTREQueue& queued) const;

    // Marks `events` as travelling until finish() is called with the returned id.
    BatchId start(const VTREQueue& events);
    // The identities of the events the batch carried, which are free again; none for an unknown id.
    EventIds finish(BatchId id);

    bool empty() const { return batches_.empty(); }

  private:
    std::map<BatchId, EventIds> batches_;
    BatchId nextId_ = 1;
};

}  // namespace vtre
