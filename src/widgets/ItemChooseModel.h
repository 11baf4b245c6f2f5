#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "widgets/BWBaseModel.h"

namespace lumesca {

// One entry of a key-to-text dictionary offered for choosing (kinship terms, the profile editor's lists).
class ItemChooseModel : public BWBaseModel {
  public:
    ItemChooseModel() = default;
    ItemChooseModel(std::string key, std::string value)
        : strKey(std::move(key)), strValue(std::move(value)) {}

    // One entry per key, ordered by the keys' numeric value, ascending ("1", "2", "10"). Keys that are not
    // decimal numbers follow the numeric ones, in text order. Anything but a dictionary gives no entries.
    static std::vector<ItemChooseModel> parsingDataWithResult(const nlohmann::json& result);

    std::string strKey;
    std::string strValue;
};

}  // namespace lumesca
