/*
 * Carries the details of one video as plain text, each field empty until it is filled.
 */
#pragma once

#include <string>

namespace lumesca {

struct VideoEntity {
    std::string videoURL;
    std::string videoPlayTime;
    std::string videoTitle;
    std::string videoCoverURL;
    std::string videoID;
    std::string videoUpdateTime;
    std::string videoCreater;
    std::string videoDes;
};

}  // namespace lumesca
