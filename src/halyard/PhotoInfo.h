#pragma once

#include <cstdint>
#include <string>

namespace halyard {

// A picture the kit has scaled and saved in its upload folder, as the picture message reads it.
struct PhotoInfo {
    std::string filename;   // name in the upload folder
    std::string localPath;  // its full path
    std::int64_t size = 0;  // bytes
    float width = 0;        // points
    float height = 0;       // points
};

}  // namespace halyard
