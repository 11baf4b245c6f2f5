#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One top news entry of the feed, as the server names its keys.
struct TopNewsInfo {
    std::string newscontent;
    std::string newspic;
    std::string newstitle;
    std::string newstime;
    std::string videoUrl;
    std::string newsId;

    static TopNewsInfo initFromDic(const nlohmann::json& dictionary);
};

}  // namespace lumesca
