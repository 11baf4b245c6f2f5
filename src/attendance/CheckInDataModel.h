#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attendance/KqListDataModelDTO.h"
#include "foundation/DataBaseModel.h"
#include "platform/os/Clock.h"

namespace lumesca {

// Records by their "day" text; the month model builds it and the calendar holds the same map.
using KqListDictionary = std::map<std::string, std::shared_ptr<KqListDataModelDTO>>;

// One month of a child's attendance, decoded from the "data" of the month reply. Nothing is stored.
class CheckInDataModel : public DataBaseModel {
  public:
    // Anything but a map (none included) leaves the month empty.
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    // The record of the day holding `moment`, its "yyyyMMdd" in the device's zone; null when there is none.
    static std::shared_ptr<KqListDataModelDTO> recordForDate(const KqListDictionary& days, os::Seconds moment);

    std::optional<std::string> todayDate;  // "today", as read
    std::string displayKqState;            // "displayKqState"
    std::string displayKqPhoto;            // "displayKqPhoto"
    // Every record in reply order, duplicates included; elements that are not maps are left out.
    std::vector<std::shared_ptr<KqListDataModelDTO>> kqList;
    // The last record of each day.
    std::shared_ptr<KqListDictionary> kqListDic = std::make_shared<KqListDictionary>();
};

}  // namespace lumesca
