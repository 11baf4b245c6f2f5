/*
 * Turns the elements of a reply's "data" into posts, one model per element in the order received.
 * listFrom() walks the array and initWithItem() reads the fields of one element; anything but an
 * array, such as the null used when "data" is missing, gives an empty list.
 */
#include "circles/CircleSecondModel.h"

#include <nlohmann/json.hpp>

#include "circles/CircleReplyFields.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/StringOperations.h"

namespace lumesca {

std::shared_ptr<CircleSecondModel> CircleSecondModel::initWithItem(const nlohmann::json& item) {
    auto model = std::make_shared<CircleSecondModel>();
    model->topicTitle = CircleReplyFields::text(item, "name");
    model->topicAuthor = CircleReplyFields::text(item, "nick");
    model->topicTime = CircleReplyFields::text(item, "publish_time");
    model->topicDetail = CircleReplyFields::text(item, "content");
    model->commentNum = CircleReplyFields::textForm(item, "comment_num", "");
    // The key is checked first, so "stick" is read only from an object that has it; without it the
    // post is not marked as top.
    model->isTop = item.is_object() && item.contains("stick") && integerForKey(item, "stick") != 0;
    model->topicID = CircleReplyFields::textForm(item, "id", "");
    model->arrImages = StringOperations::seperateByCharacter(CircleReplyFields::text(item, "img"), u';');
    return model;
}

std::vector<std::shared_ptr<CircleSecondModel>> CircleSecondModel::listFrom(const nlohmann::json& data) {
    std::vector<std::shared_ptr<CircleSecondModel>> models;
    if (data.is_array()) {
        for (const auto& item : data) {
            models.push_back(initWithItem(item));
        }
    }
    return models;
}

}  // namespace lumesca
