#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One sellable resource of a package or last-lecture list.
class ComboResModel {
  public:
    using Ptr = std::shared_ptr<ComboResModel>;

    std::string res_id;
    std::string res_name;
    std::string subject;
    std::string res_author;
    std::string res_pic;
    std::string res_price;
    std::string res_due;
    std::int64_t presale = 0;
    std::int64_t inmybag = 0;
    std::int64_t isbuy = 0;
    std::optional<std::string> purchase_num;

    static std::vector<Ptr> parsingModelsWithList(const nlohmann::json& list);
};

// One school year of the last lectures.
class ComboYearModel {
  public:
    using Ptr = std::shared_ptr<ComboYearModel>;

    std::string yearname;
    std::string yearid;
    std::string curryear;

    // `curryear` read as an integer is not 0.
    bool isCurrent() const;

    static std::vector<Ptr> parsingModelsWithList(const nlohmann::json& list);
};

// One "getComboPager" reply of a package or last-lecture list.
class KXComboModel {
  public:
    using Ptr = std::shared_ptr<KXComboModel>;

    std::string pic_path;
    std::string introduce;
    std::string presaleinfo;
    std::vector<ComboResModel::Ptr> lastsaies;
    std::vector<ComboYearModel::Ptr> yearinfo;

    static Ptr parsingModelWithResultDict(const nlohmann::json& reply);
};

}  // namespace lumesca
