/*
 * Builds the record in three passes: a copy of the caller's dictionary, nulls in it turned into
 * empty texts, then the fixed keys written over it. The fixed values are read from the untouched
 * params, with device and application facts coming from VTREUtils and os::Device.
 */
#include "vtrexpress/VTREEventRecord.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/os/Device.h"
#include "vtrexpress/VTRESafeValue.h"
#include "vtrexpress/VTREUtils.h"

namespace vtre {
namespace {

// The queue file is a property list, which has no null: an empty text takes its place, as in the
// collector's own null stripping.
void replaceNulls(nlohmann::json& value) {
    if (value.is_null()) {
        value = "";
    } else if (value.is_structured()) {
        // Elements are changed in place, so nulls at any depth of arrays and dictionaries are
        // reached.
        for (auto& element : value) {
            replaceNulls(element);
        }
    }
}

// The caller's text for `key`, or `fallback` when it is blank.
std::string callerValueOr(const nlohmann::json& params, const char* key, const std::string& fallback) {
    std::string value = vtre_stringValueForKey(params, key);
    return VTREUtils::isBlankString(value) ? fallback : value;
}

}  // namespace

nlohmann::json eventRecordWithParams(const nlohmann::json& params) {
    nlohmann::json record = params.is_object() ? params : nlohmann::json::object();
    replaceNulls(record);
    const auto caller = [&params](const char* key) { return vtre_stringValueForKey(params, key); };

    // From here each assignment replaces a caller's entry of the same name, so a caller's own
    // "operTime" or "termBrowser" never travels.
    record["operTime"] = VTREUtils::getTimeFormatter();
    record["userId"] = callerValueOr(params, "userId", "0");
    for (const char* key :
         {"appId", "actionId", "userType", "objectId", "objectName", "objectUrl", "province", "city"}) {
        record[key] = caller(key);
    }
    record["operUserIp"] = VTREUtils::getCurrentDeviceIPAddress();
    record["termType"] = VTREUtils::getCurrentDeviceModel();
    record["termSystem"] = VTREUtils::getCurrentDeviceSystem();
    record["cardType"] = VTREUtils::getCurrentDeviceSim();
    record["termManufacturer"] = "apple";
    record["termBrowser"] = "Safari";
    record["longitude"] = "";
    record["latitude"] = "";
    // Name and value fall back separately: a caller's "k1" of "channel" with a blank "v1" goes out
    // as "channel" with the application version.
    record["k1"] = callerValueOr(params, "k1", "appversion");
    record["v1"] = callerValueOr(params, "v1", VTREUtils::getAppVersion());
    record["k2"] = callerValueOr(params, "k2", "IME");
    record["v2"] = callerValueOr(params, "v2", os::Device::current().deviceIdentifier());
    for (const char* key : {"k3", "v3", "k4", "v4"}) {
        record[key] = caller(key);
    }
    return record;
}

}  // namespace vtre
