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
    events_.push_back({PageEvent::Kind::Begin, std::move(page), os::now()});
}

void Analytics::endLogPageView(std::string page) {
    events_.push_back({PageEvent::Kind::End, std::move(page), os::now()});
}

std::vector<std::string> Analytics::openPages() const {
    std::vector<std::string> open;
    for (const auto& event : events_) {
        if (event.kind == PageEvent::Kind::Begin) {
            open.push_back(event.page);
        } else if (const auto found = std::find(open.begin(), open.end(), event.page); found != open.end()) {
            open.erase(found);
        }
    }
    return open;
}

void Analytics::reset() {
    started_ = false;
    configuration_ = {};
    appVersion_.clear();
    events_.clear();
}

}  // namespace sdk
