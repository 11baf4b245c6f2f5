#include "vtrexpress/VTREQueueFile.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "platform/os/BoundedJson.h"
#include "platform/os/Files.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"

namespace vtre {
namespace {

constexpr const char* kWrappedIdKey = "id";
constexpr const char* kWrappedEventKey = "event";
constexpr const char* kWrappedEventJsonKey = "eventJson";

// An entry an earlier version wrote: exactly an identity and a record, or the record's JSON text. A record
// the SDK makes always holds far more keys.
bool isWrappedEntry(const nlohmann::ordered_json& entry) {
    if (!entry.is_object() || entry.size() != 2) {
        return false;
    }
    const auto id = entry.find(kWrappedIdKey);
    if (id == entry.end() || !id->is_number_integer() || id->get<std::int64_t>() <= 0) {
        return false;
    }
    const auto json = entry.find(kWrappedEventJsonKey);
    return entry.contains(kWrappedEventKey) || (json != entry.end() && json->is_string());
}

std::optional<nlohmann::ordered_json> recordOfJsonText(const std::string& text) {
    auto record = os::parseBoundedJson(text);
    if (!record) {
        return std::nullopt;
    }
    return nlohmann::ordered_json(std::move(*record));
}

// Nothing when the entry holds JSON text that does not parse, which no version writes.
std::optional<nlohmann::ordered_json> recordOfEntry(nlohmann::ordered_json entry) {
    if (entry.is_string()) {
        return recordOfJsonText(entry.get_ref<const std::string&>());
    }
    if (!isWrappedEntry(entry)) {
        return entry;
    }
    if (entry.contains(kWrappedEventKey)) {
        return std::move(entry[kWrappedEventKey]);
    }
    return recordOfJsonText(entry[kWrappedEventJsonKey].get_ref<const std::string&>());
}

// The JSON text entry of a record, with broken UTF-8 replaced as in the upload, so the collector gets the
// same bytes from it.
nlohmann::ordered_json jsonTextEntryOf(const nlohmann::ordered_json& record) {
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A record stored bare must read back as a record of its own.
bool readsBackAsItself(const nlohmann::ordered_json& record) {
    return !record.is_string() && !isWrappedEntry(record);
}

// The file's XML; each record checked on its own only when the whole has no property-list form.
std::string queueXml(const nlohmann::ordered_json& records) {
    // The usual queue, stored as it is, needs no copy of its records.
    if (std::all_of(records.begin(), records.end(), readsBackAsItself)) {
        if (auto xml = os::PropertyList::toXml(records); !xml.empty()) {
            return xml;
        }
    }
    auto entries = nlohmann::ordered_json::array();
    for (const auto& record : records) {
        entries.push_back(readsBackAsItself(record) ? record : jsonTextEntryOf(record));
    }
    if (auto xml = os::PropertyList::toXml(entries); !xml.empty()) {
        return xml;
    }
    for (auto& entry : entries) {
        // Checked inside a list, as it sits in the file, so its nesting counts the list's level too.
        if (!entry.is_string() && os::PropertyList::toXml(nlohmann::ordered_json::array({entry})).empty()) {
            entry = jsonTextEntryOf(entry);
        }
    }
    return os::PropertyList::toXml(entries);
}

}  // namespace

VTREQueueFile VTREQueueFile::inCaches() {
    return VTREQueueFile(os::Sandbox::caches() / "vtre" / "vtrexpress.plist");
}

std::optional<nlohmann::ordered_json> VTREQueueFile::storedForm(const nlohmann::ordered_json& record) {
    // One entry in a list, as it sits in the file: whether it is stored bare depends on it alone.
    auto xml = readsBackAsItself(record) ? os::PropertyList::toXml(nlohmann::ordered_json::array({record}))
                                         : std::string();
    if (xml.empty()) {
        xml = os::PropertyList::toXml(nlohmann::ordered_json::array({jsonTextEntryOf(record)}));
    }
    auto entries = os::PropertyList::parse(xml);
    if (!entries || !entries->is_array() || entries->size() != 1) {
        return std::nullopt;
    }
    return recordOfEntry(std::move(entries->front()));
}

VTREQueueContents VTREQueueFile::read() const {
    return *read(nullptr);
}

std::optional<VTREQueueContents> VTREQueueFile::readIfChanged(const os::MD5Digest& unchanged) const {
    return read(&unchanged);
}

std::optional<VTREQueueContents> VTREQueueFile::read(const os::MD5Digest* unchanged) const {
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) {
        return VTREQueueContents{};
    }
    const auto bytes = os::readFile(path_);
    if (!bytes) {
        spdlog::warn("vtre: {} cannot be read; a new queue replaces it", path_.string());
        return VTREQueueContents{};
    }
    VTREQueueContents contents{nlohmann::ordered_json::array(), os::md5(*bytes)};
    if (unchanged != nullptr && contents.digest == *unchanged) {
        return std::nullopt;
    }
    auto entries = os::PropertyList::parse(*bytes);
    if (!entries || !entries->is_array()) {
        spdlog::warn("vtre: {} is not a readable list of events; a new queue replaces it", path_.string());
        return contents;
    }
    for (auto& entry : *entries) {
        if (auto record = recordOfEntry(std::move(entry))) {
            contents.records.push_back(std::move(*record));
        } else {
            spdlog::warn("vtre: an event in {} is not readable JSON; it is left out", path_.string());
        }
    }
    return contents;
}

std::optional<os::MD5Digest> VTREQueueFile::writeEvents(const nlohmann::ordered_json& records) const {
    const std::string xml = queueXml(records);
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    if (!xml.empty() && os::writeFileAtomically(path_, xml)) {
        return os::md5(xml);
    }
    spdlog::error("vtre: could not write the queue of {} events to {}", records.size(), path_.string());
    return std::nullopt;
}

void VTREQueueFile::remove() const {
    std::error_code error;
    std::filesystem::remove(path_, error);
}

}  // namespace vtre
