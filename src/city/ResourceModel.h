#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One city resource as the server describes it. Every field is a text: a text value as it is, a number as
// its decimal text, anything else "".
struct ResourceModel {
    std::string resID;                // "id"
    std::string resImg;               // "img"
    std::string resName;              // "name"
    std::string resPrice;             // "price", in yuan; "" or "0" is free
    std::string resOrder_num;         // "order_num"
    std::string resRecourse_type;     // "recourse_type": "-1" a video, else a file
    std::string resIsinbag;           // "isinbag": "0" or "" not in the bag
    std::string resIsBug;             // "isbuy": "1" or "" shown as bought
    std::string resReview_file_path;  // "review_file_path": the video or the file

    void encodeFromDictionary(const nlohmann::json& dictionary);

    bool isFree() const { return resPrice.empty() || resPrice == "0"; }
    bool isVideo() const { return resRecourse_type == "-1"; }
    bool isBought() const { return resIsBug.empty() || resIsBug == "1"; }
    bool isInBag() const { return !resIsinbag.empty() && resIsinbag != "0"; }
};

}  // namespace lumesca
