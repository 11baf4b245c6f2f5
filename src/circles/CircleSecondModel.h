#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One post of a circle's post list or of the circle search, from an element of a "getCards" reply's
// "data".
struct CircleSecondModel {
    std::string topicTitle;   // "name"; empty when missing, null or empty
    std::string topicAuthor;  // "nick", same rule
    std::string topicTime;    // "publish_time", same rule, shown as received
    std::string topicDetail;  // "content", same rule; a row shows three spaces for an empty one
    std::string commentNum;   // "comment_num" in text form; empty when missing
    bool isTop = false;       // "stick" reads as a non-zero number
    std::string topicID;      // "id" in text form: the card id the post detail opens
    // "img" split at every ";": empty pieces between separators kept, none after a closing one.
    std::vector<std::string> arrImages;

    static std::shared_ptr<CircleSecondModel> initWithItem(const nlohmann::json& item);
    static std::vector<std::shared_ptr<CircleSecondModel>> listFrom(const nlohmann::json& data);
};

}  // namespace lumesca
