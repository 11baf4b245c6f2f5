#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vtre {

// One behaviour event as the collector takes it: a copy of the caller's dictionary (anything else counts
// as an empty one), whose extra keys travel unchanged, completed with the record's 26 fixed keys, each a
// text:
//   "operTime" the local time; "userId" the caller's, "0" when blank; "appId", "actionId", "userType",
//   "objectId", "objectName", "objectUrl", "province", "city" the caller's; "operUserIp", "termType",
//   "termSystem", "cardType" the device facts; "termManufacturer" "apple"; "termBrowser" "Safari"; empty
//   "longitude" and "latitude"; "k1"/"v1" the caller's, by default "appversion" and the application
//   version; "k2"/"v2" the caller's, by default "IME" and the device identifier; "k3" to "v4" the caller's.
// A caller's value is read as text (a number as its decimal text; anything else as the empty text). Null
// markers anywhere in the caller's extra values become empty texts, so that every record can be queued.
nlohmann::json eventRecordWithParams(const nlohmann::json& params);

}  // namespace vtre
