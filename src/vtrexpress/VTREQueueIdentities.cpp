#include "vtrexpress/VTREQueueIdentities.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vtre {
namespace {

// Whether a record that came back from the file comes back the same after being written again. Numbers
// with a fraction, dates and data may not, so a queue holding them is parsed again before each change.
bool rewritesAsItself(const nlohmann::ordered_json& value) {
    if (value.is_number_float()) {
        return false;
    }
    if (value.is_object()) {
        if (value.size() == 1 && value.begin().key().starts_with('$')) {
            return false;
        }
        return std::all_of(value.begin(), value.end(), rewritesAsItself);
    }
    if (value.is_array()) {
        return std::all_of(value.begin(), value.end(), rewritesAsItself);
    }
    return true;
}

}  // namespace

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

void VTREQueueIdentities::refresh(const VTREQueueFile& file) {
    const bool sameFile = path_ == file.path();
    if (sameFile && keepRecords_ && digest_ && !file.readIfChanged(*digest_)) {
        return;
    }
    auto contents = file.read();
    const bool asRemembered = sameFile && digest_ == contents.digest && ids_.size() == contents.records.size();
    std::vector<std::uint64_t> ids;
    ids.reserve(contents.records.size());
    for (std::size_t place = 0; place < contents.records.size(); ++place) {
        ids.push_back(asRemembered ? ids_[place] : ++lastId_);
    }
    path_ = file.path();
    digest_ = contents.digest;
    ids_ = std::move(ids);
    records_ = std::move(contents.records);
    keepRecords_ = digest_ && std::all_of(records_.begin(), records_.end(), rewritesAsItself);
}

VTREQueue VTREQueueIdentities::takeQueue() {
    VTREQueue queue;
    queue.reserve(ids_.size());
    for (std::size_t place = 0; place < ids_.size(); ++place) {
        queue.push_back({ids_[place], keepRecords_ ? records_[place] : std::move(records_[place])});
    }
    return queue;
}

VTREQueue VTREQueueIdentities::read(const VTREQueueFile& file) {
    refresh(file);
    return takeQueue();
}

VTREQueue VTREQueueIdentities::append(const VTREQueueFile& file, const nlohmann::json& record) {
    refresh(file);
    const std::uint64_t id = ++lastId_;
    nlohmann::ordered_json added(record);
    // Worked out before writing, as nothing about it depends on the rest of the queue.
    auto stored = keepRecords_ ? VTREQueueFile::storedForm(added) : std::nullopt;
    records_.push_back(added);
    const auto digest = file.writeEvents(records_);
    if (!digest) {
        // The file keeps what it held.
        records_.erase(records_.end() - 1);
        auto queue = takeQueue();
        queue.push_back({id, std::move(added)});
        return queue;
    }
    ids_.push_back(id);
    digest_ = digest;
    const bool keep = keepRecords_ && stored && rewritesAsItself(*stored);
    if (keep) {
        records_.back() = std::move(*stored);
    }
    auto queue = takeQueue();
    // The new event travels as it was recorded.
    queue.back().record = std::move(added);
    keepRecords_ = keep;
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
    // What a read of the written records gives is not known without parsing them.
    records_ = nlohmann::ordered_json::array();
    keepRecords_ = false;
}

}  // namespace vtre
