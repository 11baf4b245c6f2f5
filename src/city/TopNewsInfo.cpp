/*
 * Turns one JSON object into a TopNewsInfo, looking up each of the six fields under its own key; a
 * lookup that yields no value leaves that field empty.
 */
#include "city/TopNewsInfo.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"

namespace lumesca {

TopNewsInfo TopNewsInfo::initFromDic(const nlohmann::json& dictionary) {
    const auto text = [&dictionary](std::string_view key) {
        return dtoStringForKey(dictionary, key).value_or(std::string());
    };
    TopNewsInfo info;
    info.newspic = text("newspic");
    info.newstitle = text("newstitle");
    info.newstime = text("newstime");
    info.newscontent = text("newscontent");
    info.videoUrl = text("video_url");
    info.newsId = text("newsid");
    return info;
}

}  // namespace lumesca
