#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One child's class-network minutes this month, from an entry of the usage reply's "childusedlist".
struct ChildModel {
    std::string childName;    // "childname"; not shown
    std::string childSchool;  // "childschool"
    std::string childClass;   // "childless"
    std::string usedTime;     // "usedtime"
    std::string totalTime;    // "totaltime"

    static ChildModel fromEntry(const nlohmann::json& entry);
};

}  // namespace lumesca
