#include "vtrexpress/VTREQueueFile.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"

namespace vtre {

VTREQueueFile VTREQueueFile::inCaches() {
    return VTREQueueFile(os::Sandbox::caches() / "vtre" / "vtrexpress.plist");
}

nlohmann::ordered_json VTREQueueFile::readEvents() const {
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) {
        return nlohmann::ordered_json::array();
    }
    auto events = os::PropertyList::readFile(path_);
    if (!events || !events->is_array()) {
        spdlog::warn("vtre: {} is not a readable list of events; a new queue replaces it", path_.string());
        return nlohmann::ordered_json::array();
    }
    return std::move(*events);
}

bool VTREQueueFile::writeEvents(const nlohmann::ordered_json& events) const {
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    if (os::PropertyList::writeFile(path_, events)) {
        return true;
    }
    spdlog::error("vtre: could not write the queue of {} events to {}", events.size(), path_.string());
    return false;
}

nlohmann::ordered_json VTREQueueFile::appendEvent(const nlohmann::json& record) const {
    auto events = readEvents();
    events.push_back(nlohmann::ordered_json(record));
    writeEvents(events);
    return events;
}

void VTREQueueFile::remove() const {
    std::error_code error;
    std::filesystem::remove(path_, error);
}

}  // namespace vtre
