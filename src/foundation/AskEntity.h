/*
 * A plain record of one question, with counts and flags kept as text and imageArray starting as an
 * empty array, not null.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ui {
class View;
}

namespace lumesca {

struct AskEntity {
    std::string msgcontent;
    std::string msgid;
    std::string createuser_name;
    std::string createuser_id;
    std::string answercount;
    std::string time;
    nlohmann::json imageArray = nlohmann::json::array();
    std::int64_t high = 0;
    std::string grade;
    std::string subject;
    // Shared ownership: a copied entity refers to the same views.
    std::vector<std::shared_ptr<ui::View>> imageViews;
    std::string isfav;
    std::string fav_count;
};

}  // namespace lumesca
