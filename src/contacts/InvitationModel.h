#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "widgets/BWBaseModel.h"

namespace lumesca {

// One class of the invitation list: its name, its class code and its member counts.
class InvitationModel : public BWBaseModel {
  public:
    std::string className;  // "<school name> <class name>"
    std::string classId;    // the class's new class id, shown and sent as its class code
    std::int64_t teacherNum = 0;
    std::int64_t parentNum = 0;

    // A model per stored class of the user, in the store's order.
    static std::vector<std::shared_ptr<InvitationModel>> parsingGroup();
};

}  // namespace lumesca
