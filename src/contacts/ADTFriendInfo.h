#pragma once

#include <string>

namespace lumesca {

// A friend in a pick list.
struct ADTFriendInfo {
    std::string fid;
    std::string name;
    std::string headUrl;
    bool m_isSelected = false;
};

}  // namespace lumesca
