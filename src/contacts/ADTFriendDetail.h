#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace lumesca {

// A friend's profile, as the friend feature shows it.
struct ADTFriendDetail {
    std::string userNickName;
    std::string friendArea;
    std::string friendSchool;
    std::string friendQRURL;
    std::string friendMood;
    nlohmann::json friendDynamicList = nlohmann::json::array();  // the friend's updates
    std::string hearImageURL;                                     // head image
    bool isFriend = false;
};

}  // namespace lumesca
