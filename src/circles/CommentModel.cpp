/*
 * Turns the elements of a reply's "data" into comments, in the order received. Anything but an
 * array gives an empty list. The models are shared with the rows that show them, so a praise
 * toggled in a row changes the very object in the list.
 */
#include "circles/CommentModel.h"

#include <nlohmann/json.hpp>

#include "circles/CircleReplyFields.h"
#include "foundation/DictionaryValueCheck.h"

namespace lumesca {

std::shared_ptr<CommentModel> CommentModel::fromItem(const nlohmann::json& item) {
    auto model = std::make_shared<CommentModel>();
    model->commentID = CircleReplyFields::textForm(item, "id", "");
    model->commentFace = CircleReplyFields::text(item, "face");
    model->commentContent = CircleReplyFields::text(item, "content");
    model->commentNick = CircleReplyFields::text(item, "nick");
    model->commentPublish_time = CircleReplyFields::text(item, "publish_time");
    model->commentIs_zan = integerForKey(item, "is_zan") != 0;
    // Kept as text for display; DisscussCell turns it into a number to count and writes the result
    // back.
    model->commentZan_num = CircleReplyFields::textForm(item, "zan_num", "");
    return model;
}

std::vector<std::shared_ptr<CommentModel>> CommentModel::listFrom(const nlohmann::json& data) {
    std::vector<std::shared_ptr<CommentModel>> models;
    if (data.is_array()) {
        for (const auto& item : data) {
            models.push_back(fromItem(item));
        }
    }
    return models;
}

}  // namespace lumesca
