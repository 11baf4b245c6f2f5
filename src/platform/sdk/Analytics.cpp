/*
 * Keeps the service's settings and a timestamped history of screens shown, in one object shared by
 * the whole process. Beginning or ending a page updates the list of open pages and hands an event
 * to record, which alone limits the history. The open list is separate, so a page stays in it
 * after its begin event has been trimmed.
 */
#include "platform/sdk/Analytics.h"

#include <algorithm>
#include <utility>

namespace sdk {

Analytics& Analytics::shared() {
    static Analytics instance;
    return instance;
}

void Analytics::startWithConfiguration(Configuration configuration) {
    configuration_ = std::move(configuration);
    started_ = true;
}

void Analytics::beginLogPageView(std::string page) {
    openPages_.push_back(page);
    record({PageEvent::Kind::Begin, std::move(page), os::now()});
}

void Analytics::endLogPageView(std::string page) {
    // Drops only the earliest match, so a page begun twice must be ended twice. An end with no
    // begin is still recorded.
    if (const auto found = std::find(openPages_.begin(), openPages_.end(), page); found != openPages_.end()) {
        openPages_.erase(found);
    }
    record({PageEvent::Kind::End, std::move(page), os::now()});
}

void Analytics::record(PageEvent event) {
    // Trimmed by halves, so that each event is moved a bounded number of times.
    if (events_.size() >= 2 * kKeptPageEvents) {
        // With 2000 events held, this erases the oldest 1001 and leaves 999, and the push below
        // makes it 1000.
        events_.erase(events_.begin(), events_.end() - static_cast<std::ptrdiff_t>(kKeptPageEvents) + 1);
    }
    events_.push_back(std::move(event));
}

void Analytics::reset() {
    started_ = false;
    configuration_ = {};
    appVersion_.clear();
    events_.clear();
    openPages_.clear();
}

}  // namespace sdk
