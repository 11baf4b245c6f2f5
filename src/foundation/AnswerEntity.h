#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace lumesca {

struct AnswerEntity {
    std::string answer_usrname;
    std::string answer_id;
    std::string answer_usrid;
    std::string answer_usraavatar;
    std::string answer_discussioncount;
    std::string answer_date;
    std::string answer_zan_current;
    std::string answer_content;
    nlohmann::json answer_imgs = nlohmann::json::array();
    std::string answer_zancount;

    // Each field from the key of its own name, except the avatar: that is the logged-in user's, whoever
    // answered.
    void setEntityWithDict(const nlohmann::json& dictionary);
};

}  // namespace lumesca
