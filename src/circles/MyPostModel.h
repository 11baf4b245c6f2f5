#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One post the user published, from an item of a "getMyCards" reply. Fields read "unchanged" are kept
// only when the item holds text there (a missing key or a JSON null leaves them without a value); the
// counts and the id are the "%@" text form, "(null)" when the item lacks them.
struct MyPostModel {
    std::string cardID;
    std::optional<std::string> cardFace;
    std::optional<std::string> cardName;
    std::optional<std::string> cardNick;
    std::optional<std::string> cardContent;
    std::optional<std::string> cardPublish_time;
    std::string cardZan_num;
    std::string cardComment_num;
    std::optional<std::string> cardTopic_name;

    static std::shared_ptr<MyPostModel> fromItem(const nlohmann::json& item);
    static std::vector<std::shared_ptr<MyPostModel>> listFrom(const nlohmann::json& data);
};

// One reply the user wrote, from an item of a "getMyReplyCards" reply; same rules.
struct MyReplyModel {
    std::string replyID;  // the post the detail opens
    std::optional<std::string> replyFace;
    std::optional<std::string> replyName;
    std::optional<std::string> replyNick;
    std::optional<std::string> replyPulish_time;
    std::optional<std::string> replyContent;
    std::string replyCommentNum;
    std::optional<std::string> replyCardTopic_name;

    static std::shared_ptr<MyReplyModel> fromItem(const nlohmann::json& item);
    static std::vector<std::shared_ptr<MyReplyModel>> listFrom(const nlohmann::json& data);
};

// What "%@" prints for a field without a value.
inline constexpr const char* kMyPostMissingText = "(null)";

}  // namespace lumesca
