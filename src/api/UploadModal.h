#pragma once

#include <optional>
#include <string>

namespace lumesca {

// One file of an upload batch.
struct UploadModal {
    std::optional<std::string> data;  // the file's bytes; nothing when the file is missing
    std::string urlStr;               // its address on the API server, once uploaded
    bool isImage = false;             // a picture, else voice
    bool isFinish = false;            // its upload has ended, well or not
};

}  // namespace lumesca
