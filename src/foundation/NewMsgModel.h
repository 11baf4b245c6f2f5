#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace lumesca {

// What the new-message poll posts, with {"list": [counter, ...]}; each counter has "id", "classid",
// "type" and "num".
inline constexpr const char* kNewMsgNotification = "NewMsgNotification";

// One new-item counter of the new-message poll: an item kind of one class, its newest item id and how
// many items are new.
class NewMsgModel {
  public:
    // "type", "id" and "classid" as text (numbers in decimal, the empty text when missing); "num" as it
    // came.
    static NewMsgModel initWithDic(const nlohmann::json& counter);

    std::string strType;     // item kind
    std::string strId;       // newest item id
    std::string strClassId;  // class id
    nlohmann::json num;      // number of new items, as the server sent it; null when unknown
};

}  // namespace lumesca
