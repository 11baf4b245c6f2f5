#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One topic circle of the circle list, from an element of the "getTopicGroup" reply's "data".
struct TopCircleModel {
    std::string topicID;               // "id" in text form; empty when missing
    std::optional<std::string> imgUrl;  // "img" when it is text; anything else shows the placeholder icon
    std::string circleTitle;           // "name" when it is text
    std::string circleDesc;            // "content"; empty when missing, null or empty
    std::string postTotal;             // "card_num" in text form
    std::string postToday;             // "today_num" in text form
    std::string peopleNumber;          // "browse_num" in text form

    static TopCircleModel fromItem(const nlohmann::json& item);
    // One model per element of a "data" array, in order; nothing for a value that is not an array.
    static std::vector<TopCircleModel> listFrom(const nlohmann::json& data);
};

}  // namespace lumesca
