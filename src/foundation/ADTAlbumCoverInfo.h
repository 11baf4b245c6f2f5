#pragma once

#include <cstdint>
#include <string>

namespace lumesca {

// One album as an album list shows it.
struct ADTAlbumCoverInfo {
    std::int32_t m_row = 0;
    bool m_isFitst = false;
    bool m_isPersonal = false;
    std::uint64_t type = 0;
    std::string m_strAlbumId;
    std::string m_strCreateTime;
    std::string m_strDesc;
    std::string m_strName;
    std::string m_strSize;
    std::string m_strUserId;
    std::string m_strUrl;  // the cover's address
    std::string m_strUserName;
    std::string m_strClassId;
    std::string m_strCount;  // photos in the album
    std::string m_strCreateid;
    std::string m_strCreaterName;
};

}  // namespace lumesca
