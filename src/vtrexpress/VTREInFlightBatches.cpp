#include "vtrexpress/VTREInFlightBatches.h"

#include <cstddef>
#include <unordered_map>

namespace vtre {
namespace {

using EventCounts = std::unordered_map<nlohmann::ordered_json, std::size_t>;

void addCounts(EventCounts& counts, const nlohmann::ordered_json& events) {
    for (const auto& event : events) {
        ++counts[event];
    }
}

nlohmann::ordered_json withoutCounted(const nlohmann::ordered_json& queued, EventCounts counts) {
    auto kept = nlohmann::ordered_json::array();
    for (const auto& entry : queued) {
        const auto found = counts.find(entry);
        if (found != counts.end() && found->second > 0) {
            --found->second;
        } else {
            kept.push_back(entry);
        }
    }
    return kept;
}

}  // namespace

nlohmann::ordered_json withoutEvents(const nlohmann::ordered_json& queued,
                                     const nlohmann::ordered_json& taken) {
    EventCounts counts;
    addCounts(counts, taken);
    return withoutCounted(queued, std::move(counts));
}

nlohmann::ordered_json VTREInFlightBatches::freeEvents(const nlohmann::ordered_json& queued) const {
    EventCounts counts;
    for (const auto& [id, events] : batches_) {
        addCounts(counts, events);
    }
    return withoutCounted(queued, std::move(counts));
}

VTREInFlightBatches::BatchId VTREInFlightBatches::start(nlohmann::ordered_json events) {
    const BatchId id = nextId_++;
    batches_.emplace(id, std::move(events));
    return id;
}

nlohmann::ordered_json VTREInFlightBatches::finish(BatchId id) {
    auto found = batches_.find(id);
    if (found == batches_.end()) {
        return nlohmann::ordered_json::array();
    }
    auto events = std::move(found->second);
    batches_.erase(found);
    return events;
}

}  // namespace vtre
