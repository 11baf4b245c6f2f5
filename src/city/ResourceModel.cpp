/*
 * Fills the model from a server record, overwriting all its fields, so nothing from an earlier
 * record survives.
 */
#include "city/ResourceModel.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"

namespace lumesca {

void ResourceModel::encodeFromDictionary(const nlohmann::json& dictionary) {
    const auto text = [&dictionary](std::string_view key) {
        // A missing field becomes "", which the model's tests read as free for the price and
        // bought for "isbuy".
        return dtoStringForKey(dictionary, key).value_or(std::string());
    };
    resID = text("id");
    resImg = text("img");
    resName = text("name");
    resPrice = text("price");
    resOrder_num = text("order_num");
    resRecourse_type = text("recourse_type");
    resIsinbag = text("isinbag");
    resIsBug = text("isbuy");
    resReview_file_path = text("review_file_path");
}

}  // namespace lumesca
