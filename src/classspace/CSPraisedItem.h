#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One user who praised a class-space post.
struct CSPraisedItem {
    // A numeric "user_id" is kept as its decimal text.
    static CSPraisedItem initWithDic(const nlohmann::json& dictionary);

    std::string strUserId;
    std::string strUserName;
};

}  // namespace lumesca
