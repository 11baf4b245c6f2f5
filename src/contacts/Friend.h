#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One member of a recipient group, from a member object of the group reply. Every text is the empty text
// when the reply lacks it; `isSelsected` belongs to the recipient picker.
class Friend {
  public:
    static std::shared_ptr<Friend> friendWithDict(const nlohmann::json& dictionary);
    void initWithDict(const nlohmann::json& dictionary);

    std::string userId;  // "id"; a number becomes its decimal text
    std::string name;
    std::string tel;
    std::string head_image;
    bool isSelsected = false;
};

}  // namespace lumesca
