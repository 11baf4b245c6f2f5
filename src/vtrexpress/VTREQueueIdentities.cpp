#include "vtrexpress/VTREQueueIdentities.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vtre {

nlohmann::ordered_json recordsOf(const VTREQueue& queue) {
    auto records = nlohmann::ordered_json::array();
    for (const auto& event : queue) {
        records.push_back(event.record);
    }
    return records;
}

VTREQueue withoutEvents(const VTREQueue& queued, const VTREEventIds& taken) {
    VTREQueue kept;
    std::copy_if(queued.begin(), queued.end(), std::back_inserter(kept),
                 [&taken](const VTREQueuedEvent& event) { return !taken.contains(event.id); });
    return kept;
}

VTREQueue VTREQueueIdentities::read(const VTREQueueFile& file) {
    auto contents = file.read();
    const bool asRemembered =
        path_ == file.path() && digest_ == contents.digest && ids_.size() == contents.records.size();
    VTREQueue queue;
    queue.reserve(contents.records.size());
    for (std::size_t place = 0; place < contents.records.size(); ++place) {
        queue.push_back({asRemembered ? ids_[place] : ++lastId_, std::move(contents.records[place])});
    }
    remember(file, contents.digest, queue);
    return queue;
}

VTREQueue VTREQueueIdentities::append(const VTREQueueFile& file, const nlohmann::json& record) {
    auto queue = read(file);
    queue.push_back({++lastId_, nlohmann::ordered_json(record)});
    write(file, queue);
    return queue;
}

bool VTREQueueIdentities::write(const VTREQueueFile& file, const VTREQueue& queue) {
    const auto digest = file.writeEvents(recordsOf(queue));
    if (!digest) {
        return false;
    }
    remember(file, digest, queue);
    return true;
}

void VTREQueueIdentities::remove(const VTREQueueFile& file, const VTREEventIds& delivered) {
    const auto queued = read(file);
    if (queued.empty()) {
        return;  // nothing readable to take them from
    }
    const auto remaining = withoutEvents(queued, delivered);
    if (remaining.empty()) {
        file.remove();
        remember(file, std::nullopt, remaining);
    } else if (remaining.size() != queued.size()) {
        write(file, remaining);
    }
}

void VTREQueueIdentities::remember(const VTREQueueFile& file, std::optional<os::MD5Digest> digest,
                                   const VTREQueue& queue) {
    path_ = file.path();
    digest_ = digest;
    ids_.clear();
    ids_.reserve(queue.size());
    for (const auto& event : queue) {
        ids_.push_back(event.id);
    }
}

}  // namespace vtre
