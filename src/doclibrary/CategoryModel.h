#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "widgets/BWBaseModel.h"

namespace lumesca {

// One node of the library's category tree: a subject, a subject's grade, or a grade's version.
class CategoryModel : public BWBaseModel {
  public:
    using Ptr = std::shared_ptr<const CategoryModel>;
    using List = std::vector<Ptr>;

    // The child nodes of a tree reply or of one node's object, read through the first of "data", "grade"
    // and "version" that it holds, ordered by the number after each key's first character; nothing for a
    // leaf. Keys whose tail is not a number follow the numbered ones, in text order.
    static std::optional<List> parsingDataWithResult(const nlohmann::json& result);

    std::string key;
    std::string name;
    std::optional<List> categoryArray;  // nothing for a leaf
};

}  // namespace lumesca
