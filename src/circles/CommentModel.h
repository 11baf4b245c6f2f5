#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One comment of a topic post, from an element of a "getComments" reply's "data".
struct CommentModel {
    std::string commentID;            // "id" in text form
    std::string commentFace;          // "face": the avatar's address
    std::string commentContent;       // "content"; empty when missing or null; holds emoji codes
    std::string commentNick;          // "nick"
    std::string commentPublish_time;  // "publish_time", shown as received
    bool commentIs_zan = false;       // "is_zan" reads as a non-zero integer
    std::string commentZan_num;       // "zan_num" in text form; follows the row's praise toggles

    static std::shared_ptr<CommentModel> fromItem(const nlohmann::json& item);
    static std::vector<std::shared_ptr<CommentModel>> listFrom(const nlohmann::json& data);
};

}  // namespace lumesca
