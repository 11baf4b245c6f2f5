#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace lumesca {

struct QuestionEntity {
    std::int64_t questionType = 0;
    std::string itemid;
    std::string questionid;
    std::string titleStr;
    std::string options_url;
    nlohmann::json options = nlohmann::json::array();
    std::string title_url;
    std::string answer;
    std::string myanswer;
    std::string analysis;
    std::string analysis_url;

    // questionType from the integer of "type", titleStr from "title", the rest from their own keys.
    void setEntityWithDict(const nlohmann::json& dictionary);
};

}  // namespace lumesca
