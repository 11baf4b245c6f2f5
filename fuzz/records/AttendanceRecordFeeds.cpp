// The attendance records: a child's month with its school days, and the day a calendar cell looks up.
#include "RecordFeeds.h"

#include "attendance/CheckInDataModel.h"
#include "attendance/KqListDataModelDTO.h"

namespace reply_records {

void feedAttendanceRecords(const nlohmann::json& value) {
    using namespace lumesca;
    const auto month = decodedDataObject<CheckInDataModel>(value);
    requireRecord(month.kqListDic->size() <= month.kqList.size());
    for (const auto& [day, record] : *month.kqListDic) {
        requireRecord(record != nullptr && record->day == day);
    }
    // A fixed moment: the lookup is a function of the month alone.
    CheckInDataModel::recordForDate(*month.kqListDic, 1462060800.0);
    decodedDataObject<KqListDataModelDTO>(value);
}

}  // namespace reply_records
