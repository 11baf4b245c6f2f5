#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// The older data-object base, kept beside DataBaseModel.
class BaseDataDto {
  public:
    virtual ~BaseDataDto() = default;

    // Reads as dtoStringForKey.
    static std::optional<std::string> EncodeStringFromDic_key(const nlohmann::json& dictionary,
                                                              std::string_view key);

    virtual void encodeFromDictionary(const nlohmann::json& dictionary);
};

}  // namespace lumesca
