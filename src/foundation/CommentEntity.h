#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

struct CommentEntity {
    std::string msgcontent;
    std::string msgid;
    std::string createuser_name;
    std::string createuser_id;
    std::string createuser_avatar;
    std::string imgurl;
    std::string msgtime;

    // Each field from the key of its own name; msgtime from "craatetime", as the server spells it.
    void setEntityWithDict(const nlohmann::json& dictionary);
};

}  // namespace lumesca
