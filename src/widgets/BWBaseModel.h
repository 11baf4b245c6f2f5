#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// The small base of the records that lists build from server replies. Each record class declares its
// fields with os::KeyValueMapper and replaces the parsing hooks it needs with its own, which return its own
// records; the base's hooks parse nothing.
class BWBaseModel {
  public:
    using List = std::vector<std::shared_ptr<BWBaseModel>>;

    virtual ~BWBaseModel() = default;

    // A key the record has no field for is ignored, so that a record filled from a dictionary holding more
    // than it needs never fails.
    virtual void setValue_forUndefinedKey(const nlohmann::json& value, std::string_view key);

    static List parsingDataWithResult(const nlohmann::json& result);
    static List parsingDataWithArray(const nlohmann::json& array);
    static List creatModelWithDictonary(const nlohmann::json& dictionary);
    static List creatModelWithArray(const nlohmann::json& array);

  protected:
    BWBaseModel() = default;
    BWBaseModel(const BWBaseModel&) = default;
    BWBaseModel& operator=(const BWBaseModel&) = default;
};

}  // namespace lumesca
