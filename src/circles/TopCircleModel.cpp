/*
 * Turns the list reply's JSON into circle models field by field, so an odd or missing value costs
 * one field and not the whole list.
 */
#include "circles/TopCircleModel.h"

#include <nlohmann/json.hpp>

#include "circles/CircleReplyFields.h"

namespace lumesca {

TopCircleModel TopCircleModel::fromItem(const nlohmann::json& item) {
    TopCircleModel model;
    model.topicID = CircleReplyFields::textForm(item, "id", "");
    // The order of the tests matters: contains is false for anything that is not an object, and a
    // const item["img"] may only be read once the key is known to exist. A null or numeric "img"
    // leaves imgUrl unset.
    if (item.is_object() && item.contains("img") && item["img"].is_string()) {
        model.imgUrl = item["img"].get<std::string>();
    }
    model.circleTitle = CircleReplyFields::text(item, "name");
    model.circleDesc = CircleReplyFields::text(item, "content");
    model.postTotal = CircleReplyFields::textForm(item, "card_num", "");
    model.postToday = CircleReplyFields::textForm(item, "today_num", "");
    model.peopleNumber = CircleReplyFields::textForm(item, "browse_num", "");
    return model;
}

std::vector<TopCircleModel> TopCircleModel::listFrom(const nlohmann::json& data) {
    std::vector<TopCircleModel> models;
    if (data.is_array()) {
        for (const auto& item : data) {
            models.push_back(fromItem(item));
        }
    }
    return models;
}

}  // namespace lumesca
