#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One school day of a child's attendance month. Every field is the empty text when the reply has no value
// for it.
class KqListDataModelDTO : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string day;      // "day": "yyyyMMdd"; the day map is keyed by it exactly as received
    std::string state;    // "state": the attendance code (see AttendanceState.h)
    std::string photo;    // "photo": the day's photo address; empty when there is none
    std::string reason;   // "reason": why the child is on leave
    std::string canEdit;  // "canEdit": on a leave day, "0" offers to cancel the leave, "1" does not
};

}  // namespace lumesca
