#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One featured-news topic read under key names the caller chooses, with the address of its page.
struct NewsTopicDetail {
    std::string thumbnail;
    std::string topicid;
    std::string time;
    std::string title;
    std::string url;  // "<gateway>/api/client/htdetailview?aid=<topic id>"

    static NewsTopicDetail initWithData_KeyId_KeyTitle_KeyTime_KeyImg(const nlohmann::json& data, std::string_view keyId,
                                                                      std::string_view keyTitle,
                                                                      std::string_view keyTime,
                                                                      std::string_view keyImg);
};

}  // namespace lumesca
