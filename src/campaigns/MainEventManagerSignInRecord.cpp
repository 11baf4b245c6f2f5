#include <nlohmann/json.hpp>

#include "campaigns/MainEventManager.h"
#include "foundation/DateParser.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/Clock.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"

namespace lumesca {
namespace {

// The record's users; an empty map when the file is missing or is not a dictionary.
nlohmann::ordered_json signInRecordRead() {
    auto record = os::PropertyList::readFile(MainEventManager::signInRecordPath());
    if (!record || !record->is_object()) {
        return nlohmann::ordered_json::object();
    }
    return std::move(*record);
}

std::optional<os::Seconds> signInRecordDateOf(const nlohmann::ordered_json& entry) {
    if (!entry.is_object() || entry.size() != 1) {
        return std::nullopt;
    }
    const auto date = entry.find("$date");
    if (date == entry.end() || !date->is_number()) {
        return std::nullopt;
    }
    return date->get<os::Seconds>();
}

}  // namespace

std::filesystem::path MainEventManager::signInRecordPath() {
    return os::Sandbox::documents() / kSignInRecordFile;
}

bool MainEventManager::saveSignInDate() {
    auto record = signInRecordRead();
    record[LoginUserUtil::userId()] = {{"$date", os::now()}};
    if (!os::PropertyList::writeFile(signInRecordPath(), record)) {
        LOG_ERROR("sign-in record not written");
        return false;
    }
    return true;
}

bool MainEventManager::isOpenedSignInViewToday() {
    const auto record = signInRecordRead();
    const auto entry = record.find(LoginUserUtil::userId());
    if (entry == record.end()) {
        return false;
    }
    const auto date = signInRecordDateOf(*entry);
    return date && DateParser::isToday(*date);
}

}  // namespace lumesca
