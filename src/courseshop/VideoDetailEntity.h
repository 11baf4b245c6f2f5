#pragma once

#include <string>

namespace lumesca {

// The details of one video, as the school's video service describes it.
struct VideoDetailEntity {
    std::string detailCoverURL;
    std::string detailCreater;
    std::string detailDescription;
    std::string detailIntroduce;
    std::string detailPlayTime;
    std::string detailTitle;
    std::string detailUpDateTime;
    std::string detailVideoID;
    std::string detailVideoSize;
    std::string detailVideoURL;
};

}  // namespace lumesca
