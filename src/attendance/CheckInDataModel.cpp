/*
 * Decodes a month reply into a list and a map by day, and finds a day's record in such a map.
 */
#include "attendance/CheckInDataModel.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"
#include "foundation/DateExtensions.h"

namespace lumesca {

void CheckInDataModel::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    todayDate = dtoStringForKey(dictionary, "today");
    displayKqState = textForKey(dictionary, "displayKqState");
    displayKqPhoto = textForKey(dictionary, "displayKqPhoto");
    std::vector<std::shared_ptr<KqListDataModelDTO>> records;
    decodeList(dictionary, "kqList", records);
    // Records are added to the map in reply order, so with two for "20240305" the second is the
    // one found, while kqList keeps both.
    for (const auto& record : records) {
        (*kqListDic)[record->day] = record;
    }
    kqList = std::move(records);
}

std::shared_ptr<KqListDataModelDTO> CheckInDataModel::recordForDate(const KqListDictionary& days,
                                                                    os::Seconds moment) {
    // The time of day falls away in the text, so noon and midnight find the same record.
    const auto found = days.find(DateExtensions::stringWithFormat(moment, "yyyyMMdd"));
    return found == days.end() ? nullptr : found->second;
}

}  // namespace lumesca
