#pragma once

#include <string>

namespace lumesca {

// One comment on an album photo.
struct ADTalbumCommentInfo {
    std::string m_strCommentId;
    std::string m_strSource;
    std::string m_strConten;  // the comment's text
    std::string m_strTime;
    std::string m_strUserID;
    std::string m_strUserImage;  // the avatar's address
    std::string m_strUserName;
};

}  // namespace lumesca
