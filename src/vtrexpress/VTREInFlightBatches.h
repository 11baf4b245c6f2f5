#pragma once

#include <cstdint>
#include <map>

#include <nlohmann/json.hpp>

namespace vtre {

// The events each upload in flight carries, so that no event travels in two uploads at once. Events are
// known by value: a queued entry equal to a carried event stands for it (equal events are interchangeable).
// Not thread-safe: the SDK keeps it on its serial queue.
class VTREInFlightBatches {
  public:
    using BatchId = std::uint64_t;

    // The queued entries that no batch in flight carries, oldest first.
    nlohmann::ordered_json freeEvents(const nlohmann::ordered_json& queued) const;

    // Marks `events` as travelling until finish() is called with the returned id.
    BatchId start(nlohmann::ordered_json events);
    // The events the batch carried, which are free again; an empty array for an unknown id.
    nlohmann::ordered_json finish(BatchId id);

    bool empty() const { return batches_.empty(); }

  private:
    std::map<BatchId, nlohmann::ordered_json> batches_;
    BatchId nextId_ = 1;
};

// The entries of `queued` in order, less one equal entry for each event of `taken`.
nlohmann::ordered_json withoutEvents(const nlohmann::ordered_json& queued,
                                     const nlohmann::ordered_json& taken);

}  // namespace vtre
