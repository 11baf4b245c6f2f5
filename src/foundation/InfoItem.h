#pragma once

#include <string>

namespace lumesca {

// One entry of the picture-and-text lists; each list builder fills it.
struct InfoItem {
    std::string iconName;  // the local placeholder picture
    std::string iconUrl;
    std::string itemTitle;
    std::string itemDesc;  // second line: a time, an author
    std::string itemId;
};

}  // namespace lumesca
