/*
 * Turns the items of a reply's data into post and reply records. Both list builders run one
 * template that hands each item to the model's fromItem, which reads ids and counts as text and
 * takes the other fields only where the item holds a string. No item is filtered out, so a list
 * keeps the order and length of the array it came from.
 */
#include "circles/MyPostModel.h"

#include <nlohmann/json.hpp>

#include "circles/CircleReplyFields.h"

namespace lumesca {
namespace {

std::optional<std::string> myPostUnchanged(const nlohmann::json& item, std::string_view key) {
    if (!item.is_object()) {
        return std::nullopt;
    }
    const auto found = item.find(key);
    // Numbers are not converted: "name": 7 leaves the field without a value. The type check also
    // keeps get from throwing on a value that isn't a string.
    if (found == item.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

template <class Model>
std::vector<std::shared_ptr<Model>> myPostList(const nlohmann::json& data) {
    std::vector<std::shared_ptr<Model>> models;
    // Data that isn't an array, such as the null used when a reply has none, gives an empty list
    // and not an error.
    if (data.is_array()) {
        for (const auto& item : data) {
            // fromItem makes a new record whatever the item holds, so the list has no null
            // pointers; the row heights dereference its entries unchecked.
            models.push_back(Model::fromItem(item));
        }
    }
    return models;
}

}  // namespace

std::shared_ptr<MyPostModel> MyPostModel::fromItem(const nlohmann::json& item) {
    auto model = std::make_shared<MyPostModel>();
    model->cardID = CircleReplyFields::textForm(item, "id", kMyPostMissingText);
    model->cardFace = myPostUnchanged(item, "face");
    model->cardName = myPostUnchanged(item, "name");
    model->cardNick = myPostUnchanged(item, "nick");
    model->cardContent = myPostUnchanged(item, "content");
    model->cardPublish_time = myPostUnchanged(item, "publish_time");
    model->cardZan_num = CircleReplyFields::textForm(item, "zan_num", kMyPostMissingText);
    model->cardComment_num = CircleReplyFields::textForm(item, "comment_num", kMyPostMissingText);
    model->cardTopic_name = myPostUnchanged(item, "topic_name");
    return model;
}

std::vector<std::shared_ptr<MyPostModel>> MyPostModel::listFrom(const nlohmann::json& data) {
    return myPostList<MyPostModel>(data);
}

std::shared_ptr<MyReplyModel> MyReplyModel::fromItem(const nlohmann::json& item) {
    auto model = std::make_shared<MyReplyModel>();
    model->replyID = CircleReplyFields::textForm(item, "id", kMyPostMissingText);
    model->replyFace = myPostUnchanged(item, "face");
    model->replyName = myPostUnchanged(item, "name");
    model->replyNick = myPostUnchanged(item, "nick");
    model->replyPulish_time = myPostUnchanged(item, "publish_time");
    model->replyContent = myPostUnchanged(item, "content");
    model->replyCommentNum = CircleReplyFields::textForm(item, "comment_num", kMyPostMissingText);
    model->replyCardTopic_name = myPostUnchanged(item, "topic_name");
    return model;
}

std::vector<std::shared_ptr<MyReplyModel>> MyReplyModel::listFrom(const nlohmann::json& data) {
    return myPostList<MyReplyModel>(data);
}

}  // namespace lumesca
