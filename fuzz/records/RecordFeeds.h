#pragma once

#include <array>
#include <cstddef>

#include <nlohmann/json.hpp>

// Feeds for the reply_records target: each hands one JSON value, as a reply or a push could carry it, to
// every record decoder of one subsystem, then reads what is derived from the decoded records where that is
// a pure function of them (a row height, a page address, a merged counter list). A feed traps when a record
// breaks a promise its header makes about any input; everything else it leaves to the sanitizers.
namespace reply_records {

void feedFoundationRecords(const nlohmann::json& value);
void feedAccountRecords(const nlohmann::json& value);
void feedFrameRecords(const nlohmann::json& value);
void feedClassSpaceRecords(const nlohmann::json& value);
void feedCircleRecords(const nlohmann::json& value);
void feedHomeSchoolRecords(const nlohmann::json& value);
void feedHomeworkRecords(const nlohmann::json& value);
void feedAttendanceRecords(const nlohmann::json& value);
void feedContactRecords(const nlohmann::json& value);
void feedChatRecords(const nlohmann::json& value);
void feedProfileRecords(const nlohmann::json& value);
void feedCourseShopRecords(const nlohmann::json& value);
void feedCityRecords(const nlohmann::json& value);
void feedDocLibraryRecords(const nlohmann::json& value);
void feedAppCentreRecords(const nlohmann::json& value);
void feedCampaignRecords(const nlohmann::json& value);
void feedWidgetRecords(const nlohmann::json& value);

using RecordFeed = void (*)(const nlohmann::json&);

inline constexpr std::array<RecordFeed, 17> kRecordFeeds{
    &feedFoundationRecords, &feedAccountRecords,   &feedFrameRecords,     &feedClassSpaceRecords,
    &feedCircleRecords,     &feedHomeSchoolRecords, &feedHomeworkRecords,  &feedAttendanceRecords,
    &feedContactRecords,    &feedChatRecords,       &feedProfileRecords,   &feedCourseShopRecords,
    &feedCityRecords,       &feedDocLibraryRecords, &feedAppCentreRecords, &feedCampaignRecords,
    &feedWidgetRecords,
};

// A promise a decoded record must keep whatever the input: a broken one is a crash the fuzzer keeps.
inline void requireRecord(bool promiseKept) {
    if (!promiseKept) {
        __builtin_trap();
    }
}

// How many records a list decoder can make of a value: one per element of an array, none of anything else.
inline std::size_t elementCount(const nlohmann::json& value) {
    return value.is_array() ? value.size() : 0;
}

// A data object decoded the way its lists decode it: made empty, then filled from one value.
template <class Record>
Record decodedDataObject(const nlohmann::json& value) {
    Record record;
    record.encodeFromDictionary(value);
    return record;
}

// Each of the data objects decoded from the value.
template <class... Records>
void decodeDataObjects(const nlohmann::json& value) {
    (decodedDataObject<Records>(value), ...);
}

}  // namespace reply_records
